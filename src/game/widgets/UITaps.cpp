/*
 * Lights hints in random order without a repeat inside a pass, by drawing a position among the
 * hints whose bit in a mask is still clear.
 */
#include "game/widgets/UITaps.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Random.h"

namespace game {

void UITaps::Describe(sky::FieldSet<UITaps>& f) {
  f.Field("tips", &UITaps::tips);
}

namespace {
constexpr int kMaxTips = 64;
}  // namespace

int UITaps::Unshown(int pick) const {
  for (int i = 0; i < static_cast<int>(tips.size()) && i < kMaxTips; ++i) {
    if (shown_ & (std::uint64_t{1} << i)) continue;
    // With four hints and hint 1 already shown, pick 1 passes over hint 0, skips hint 1 and
    // returns 2.
    if (pick-- == 0) return i;
  }
  return -1;
}

sky::Sequence UITaps::ShuffleSequence() {
  const int count = std::min(static_cast<int>(tips.size()), kMaxTips);
  for (;;) {
    // Nothing to show (no hints set): stop rather than spin every frame.
    if (count == 0) co_return;
    if (left_ == 0) {
      shown_ = 0;
      left_ = count;
    }
    // left_ equals the number of clear bits among the first count hints, so a pick from 0 to left_
    // - 1 finds one.
    const int index = Unshown(sky::Random::Range(0, left_));
    sky::Ref<sky::GameObject> hint = tips[index];
    if (sky::GameObject* shown = hint.get()) shown->SetActive(true);
    co_await sky::Wait(0.5f);
    // Looked up again because the hint may have been destroyed during the wait.
    if (sky::GameObject* shown = hint.get()) shown->SetActive(false);
    shown_ |= std::uint64_t{1} << index;
    --left_;
  }
}

void UITaps::Start() {
  if (static_cast<int>(tips.size()) > kMaxTips) {
    sky::Log::Warning(sky::Str("UITaps '", gameObject().name, "': ", tips.size(),
                               " hints, only the first ", kMaxTips, " are shown"));
  }
  shown_ = 0;
  left_ = 0;
  shuffle_ = StartSequence(ShuffleSequence());
}

void UITaps::OnDisable() {
  StopSequence(shuffle_);
}

}  // namespace game
