/*
 * Runs the room as a loop of spending keys on chests until no chest is left closed or the player
 * declines more keys. Start deals the prizes, takes back the key count of an interrupted room and
 * starts the idle animation; ChooseChest then leads to another pick, the offer of more keys or
 * Replay. Delayed steps are sequences started side by side rather than chained, so their time
 * constants set the order on screen. Once Replay has been called, ended_ closes the room to
 * further picks and rewards.
 */
#include "game/chestroom/ChestRoomPanel.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "game/chestroom/ChestRoomChest.h"
#include "game/chestroom/ChestRoomGate.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/SaveKeys.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"

namespace game {
namespace {

constexpr int kKeysPerSet = 3;
// Gap between neighbouring chests in the idle wave: with nine chests, one pass takes 9 * 0.15 =
// 1.35 s.
constexpr float kIdleStep = 0.15f;
constexpr float kChestsBackAfter = 0.5f;
constexpr float kEndAfterLastChest = 2.5f;
constexpr float kKeysFadeTime = 0.5f;
// Has to stay longer than kKeysFadeTime: the key row is switched off at 1.0 s, after its fade has
// finished at 0.5 s.
constexpr float kOutOfKeysChoiceAfter = 1.0f;

}  // namespace

void ChestRoomPanel::Describe(sky::FieldSet<ChestRoomPanel>& f) {
  f.Field("chests", &ChestRoomPanel::chests)
      .Field("keys", &ChestRoomPanel::keys)
      .Field("keysContainer", &ChestRoomPanel::keysContainer)
      .Field("noThanksButton", &ChestRoomPanel::noThanksButton)
      .Field("additionalKeyButton", &ChestRoomPanel::additionalKeyButton)
      .Field("spreadTarget", &ChestRoomPanel::spreadTarget)
      .Field("coinText", &ChestRoomPanel::coinText)
      .Field("bestPrizeCount", &ChestRoomPanel::bestPrizeCount)
      .Field("keyCount", &ChestRoomPanel::keyCount)
      .Message("NoThanks", &ChestRoomPanel::NoThanks)
      .Message("AdditionalKeys", &ChestRoomPanel::AdditionalKeys);
}

void ChestRoomPanel::Start() {
  if (chests.empty()) {
    // A room with nothing to open would never end: leave at once.
    sky::Log::Error(sky::Str("ChestPanel '", gameObject().name, "': no chests; leaving the room"));
    Replay(0.0f);
    return;
  }
  // PreparePosition fills the positions SetPrize reads, and ResumePending settles keyCount before
  // Refresh uses it to decide whether the chests idle.
  PreparePosition();
  SetPrize();
  ResumePending();
  Refresh();
}

void ChestRoomPanel::ResumePending() {
  const std::optional<int> left = ChestRoomGate::PendingKeys();
  // The gate saves a new room with its full keyCount, so an equal number means nothing was spent.
  // With 3 keys and 1 left, keyCount becomes 1 and keys[1] and keys[2] are shown as spent.
  if (!left || *left >= keyCount) return;
  // A room that was up when the game last stopped: the keys it had spent stay spent (their
  // prizes were saved as their chests opened).
  keyCount = std::max(*left, 0);
  for (size_t key = static_cast<size_t>(keyCount); key < keys.size(); ++key) SetKeyState(key, 1);
  if (keyCount == 0) OfferMoreKeys();
}

void ChestRoomPanel::PreparePosition() {
  positions.clear();
  for (size_t i = 0; i < chests.size(); ++i) {
    // bestPrizeCount is used up here: with 1 best prize and 3 chests the list starts as 1, 0, 0
    // and the count ends at 0. A count above the number of chests gives every chest the best kind.
    positions.push_back(bestPrizeCount > 0 ? 1 : 0);
    if (bestPrizeCount > 0) --bestPrizeCount;
  }
  // A uniform shuffle: every entry gets a fresh random key and the entries are sorted by it.
  std::vector<std::pair<uint64_t, int>> keyed;
  for (int value : positions) {
    // One draw per statement, so every compiler draws them in the same order.
    const uint64_t high = static_cast<uint64_t>(sky::Random::Range(0, 1 << 30));
    const uint64_t low = static_cast<uint64_t>(sky::Random::Range(0, 1 << 30));
    const uint64_t key = (high << 30) | low;
    keyed.emplace_back(key, value);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].second;
}

void ChestRoomPanel::SetPrize() {
  for (size_t i = 0; i < positions.size() && i < chests.size(); ++i) {
    if (ChestRoomChest* chest = chests[i].get()) chest->SetPrize(positions[i], this);
  }
}

void ChestRoomPanel::Refresh() {
  GameManager& game = GameContext::Of(*this).game();
  const int total = game.coinManager ? game.coinManager->GetTotalCoin() : save::Get(save::kCoin, 0);
  if (coinText) coinText->text = std::to_string(total);
  // Switched on here and off in ChooseChest, so after a pick the idling resumes when the opened
  // chest's reveal calls back, and only with keys left.
  if (keyCount > 0) runIdle = true;
  RunAnimation();
}

// An empty reference does not count as closed, so a missing chest cannot keep the room from
// ending.
int ChestRoomPanel::ClosedChests() const {
  return static_cast<int>(std::count_if(
      chests.begin(), chests.end(), [](const auto& chest) { return chest && !chest->IsOpened(); }));
}

void ChestRoomPanel::ChooseChest(int index) {
  if (ended_ || index < 0 || index >= static_cast<int>(chests.size())) return;
  ChestRoomChest* chest = chests[static_cast<size_t>(index)].get();
  // A key is spent only on a closed chest, and only while one is left (a tap can land before
  // the buttons go off on the next frame).
  if (!chest || chest->IsOpened() || keyCount <= 0) return;
  --keyCount;
  chest->RunAnimation(ChestRoomChest::AnimationState::Open);
  chest->Chose();
  // The spent key and the prize Chose credited reach the disk together, at once: a game killed
  // from here on comes back to this room with this key spent and the prize kept.
  ChestRoomGate::SavePending(keyCount);
  runIdle = false;
  ChangeInteractable(false, 0.0f);
  // keyCount has already gone down, so it is the index of the key just spent: 3 keys become 2 and
  // keys[2] changes. Keys go from the end of the row, as ResumePending assumes.
  SetKeyState(static_cast<size_t>(keyCount), 1);
  if (keyCount > 0) {
    ChangeInteractable(true, kChestsBackAfter);
  } else if (ClosedChests() == 0) {
    Replay(kEndAfterLastChest);
  } else {
    OfferMoreKeys();
  }
}

void ChestRoomPanel::OfferMoreKeys() {
  KeysFade(0.0f, kKeysFadeTime);
  SetKeysScaleDefault(kOutOfKeysChoiceAfter);
  ChangeActive(kOutOfKeysChoiceAfter, keysContainer.get(), false);
  ChangeActive(kOutOfKeysChoiceAfter, additionalKeyButton.get(), true);
  ChangeActive(kOutOfKeysChoiceAfter, noThanksButton.get(), true);
}

void ChestRoomPanel::SetKeyState(size_t key, int state) {
  if (key >= keys.size() || !keys[key]) return;
  if (sky::Animator* animator = keys[key]->GetComponent<sky::Animator>()) {
    animator->SetInteger("state", state);
  }
}

void ChestRoomPanel::NoThanks() {
  Replay(0.0f);
}

void ChestRoomPanel::AdditionalKeys() {
  AdsManager* ads = GameContext::Of(*this).ads();
  // Returning here, or a video that brings no reward, changes nothing, so both buttons stay up for
  // another try or for NoThanks.
  if (!ads || !NetworkManager::Reachable() || !ads->IsRewardBasedVideo()) {
    sky::Log::Info("ChestPanel: no rewarded video to play; the keys stay spent");
    return;
  }
  ads->ShowRewarded([self = sky::Ref<ChestRoomPanel>(this)](bool rewarded) {
    ChestRoomPanel* room = self.get();
    if (room && rewarded) room->CallbackHandler();
  });
}

void ChestRoomPanel::CallbackHandler() {
  // A reward that arrives after the room began to leave must not save it as pending again.
  if (ended_) return;
  ChangeActive(0.0f, keysContainer.get(), true);
  ChangeActive(0.0f, additionalKeyButton.get(), false);
  ChangeActive(0.0f, noThanksButton.get(), false);
  KeysFade(1.0f, kKeysFadeTime);
  keyCount = kKeysPerSet;
  ChestRoomGate::SavePending(keyCount);
  ChangeInteractable(true, 0.0f);
}

void ChestRoomPanel::ChangeActive(float time, sky::GameObject* object, bool value) {
  if (!object) return;
  StartSequence(ChangeActiveSequence(time, object, value));
}

sky::Sequence ChestRoomPanel::ChangeActiveSequence(float time, sky::Ref<sky::GameObject> object,
                                                   bool value) {
  co_await sky::Wait(time);
  if (sky::GameObject* target = object.get()) target->SetActive(value);
}

void ChestRoomPanel::ChangeInteractable(bool value, float time) {
  StartSequence(ChangeInteractableSequence(value, time));
}

// Opened chests get their buttons back too; ChooseChest turns them away without taking a key.
sky::Sequence ChestRoomPanel::ChangeInteractableSequence(bool value, float time) {
  co_await sky::Wait(time);
  for (const sky::Ref<ChestRoomChest>& chest : chests) {
    sky::UIButton* button = chest ? chest->GetComponent<sky::UIButton>() : nullptr;
    if (button) button->interactable = value;
  }
}

void ChestRoomPanel::KeysFade(float target, float duration) {
  StartSequence(KeysFadeSequence(target, duration));
}

sky::Sequence ChestRoomPanel::KeysFadeSequence(float target, float duration) {
  sky::GameObject* container = keysContainer.get();
  sky::CanvasGroup* group = container ? container->GetComponent<sky::CanvasGroup>() : nullptr;
  if (!group) co_return;
  sky::Ref<sky::CanvasGroup> fading(group);
  const float start = group->alpha;
  if (duration <= 0.0f) {
    group->alpha = target;
    co_return;
  }
  for (float t = 0.0f; t < duration; t += sky::Time::deltaTime()) {
    sky::CanvasGroup* g = fading.get();
    if (!g) co_return;
    // Linear from the alpha found at the start: from 1 to 0 over 0.5 s, t = 0.25 gives 0.5.
    g->alpha = start + (target - start) * std::clamp(t / duration, 0.0f, 1.0f);
    co_await sky::NextFrame();
  }
  if (sky::CanvasGroup* g = fading.get()) g->alpha = target;
}

void ChestRoomPanel::SetKeysScaleDefault(float time) {
  StartSequence(SetKeysScaleDefaultSequence(time));
}

sky::Sequence ChestRoomPanel::SetKeysScaleDefaultSequence(float time) {
  co_await sky::Wait(time);
  for (size_t i = 0; i < keys.size(); ++i) {
    SetKeyState(i, 0);
    sky::GameObject* key = keys[i].get();
    if (key && key->transform().childCount() > 0) {
      key->transform().GetChild(0)->SetLocalScale(glm::vec3(1.0f));
    }
  }
}

// The first call fixes the delay; later ones, such as NoThanks during the wait, are ignored.
void ChestRoomPanel::Replay(float time) {
  if (ended_) return;
  ended_ = true;
  StartSequence(ReplaySequence(time));
}

sky::Sequence ChestRoomPanel::ReplaySequence(float time) {
  co_await sky::Wait(time);
  save::Set(save::kKey, 0);
  // Cleared before the state change reloads the scene, or the gate would find the room pending and
  // open it again.
  ChestRoomGate::ClearPending();
  GameContext::Of(*this).game().SetState(GameState::Replay);
}

void ChestRoomPanel::RunAnimation() {
  StartSequence(RunAnimationSequence());
}

sky::Sequence ChestRoomPanel::RunAnimationSequence() {
  if (!runIdle) co_return;
  // The chest list must not be empty here: the only wait is inside the for loop, so an empty one
  // would spin without yielding. Start returns before Refresh in that case.
  while (true) {
    for (size_t i = 0; i < chests.size(); ++i) {
      if (ChestRoomChest* chest = chests[i].get())
        chest->RunAnimation(ChestRoomChest::AnimationState::Idle);
      co_await sky::Wait(kIdleStep);
    }
    // Tested once per pass, so after a pick a running wave still reaches the last chest; opened
    // chests ignore Idle.
    if (!runIdle) co_return;
  }
}

}  // namespace game
