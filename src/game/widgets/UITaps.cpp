#include "game/widgets/UITaps.h"

#include "engine/time/Random.h"

namespace game {

void UITaps::Describe(sky::FieldSet<UITaps>& f) {
  f.Field("tips", &UITaps::tips);
}

sky::Sequence UITaps::ShuffleSequence() {
  for (;;) {
    // Nothing to show (no hints set, or all of them gone): stop rather than spin every frame.
    if (tempTips.empty()) co_return;
    const int pick = sky::Random::Range(0, static_cast<int>(tempTips.size()));
    sky::Ref<sky::GameObject> hint = tempTips[pick];
    if (sky::GameObject* shown = hint.get()) shown->SetActive(true);
    co_await sky::Wait(0.5f);
    if (sky::GameObject* shown = hint.get()) shown->SetActive(false);
    tempTips.erase(tempTips.begin() + pick);
    if (tempTips.empty()) tempTips = tips;
  }
}

void UITaps::Start() {
  tempTips = tips;
  shuffle_ = StartSequence(ShuffleSequence());
}

void UITaps::OnDisable() {
  StopSequence(shuffle_);
}

}  // namespace game
