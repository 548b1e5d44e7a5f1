/*
 * Carries one press from the network check to the reward. ShowRewardedAd starts a sequence that
 * waits, freezes time and sound, and hands the ads manager a callback; that callback restores both
 * and then pays through the UISpread on the same object. Where no video can be shown, the press
 * ends in GiveBack instead. The amount is not worked out here: UISpread::value must be set before
 * the reward is spread.
 */
#include "game/rewards/UIRewardedButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/NetworkManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/widgets/UIButtonInteractable.h"
#include "game/widgets/UISpread.h"

namespace game {
namespace {

const char* Name(RewardedAdType t) {
  const int i = static_cast<int>(t);
  // The index is checked first, so a stored value outside the three names logs as "?" instead of
  // reading past the table.
  return i >= 0 && i <= 2 ? sky::EnumNames<RewardedAdType>::names[i] : "?";
}

bool Connected(const sky::Component& asking) {
  return GameContext::Of(asking).network().CheckInternetConnection();
}

void SetMasterVolume(float volume) {
  if (sky::Audio* audio = sky::Audio::Main()) audio->SetListenerVolume(volume);
}

}  // namespace

void UIRewardedButton::Describe(sky::FieldSet<UIRewardedButton>& f) {
  f.Field("rewardedAdType", &UIRewardedButton::rewardedAdType)
      .Field("delay", &UIRewardedButton::delay);
}

void UIRewardedButton::OnEnable() {
  sky::Log::Debug(sky::Str("Loaded event: ", Name(rewardedAdType)));
}

void UIRewardedButton::OnDisable() {
  sky::Log::Debug(sky::Str("Removed event: ", Name(rewardedAdType)));
}

void UIRewardedButton::ShowRewardedAd() {
  if (!Connected(*this)) {
    GiveBack();
    return;
  }
  StartSequence(ShowRewardedAdSequence());
}

sky::Sequence UIRewardedButton::ShowRewardedAdSequence() {
  co_await sky::Wait(delay);
  AdsManager* ads = GameContext::Of(*this).ads();
  // Asked after the delay, so what counts is whether a video is ready now, not at the moment of
  // the press.
  if (!ads || !ads->IsRewardBasedVideo()) {
    GiveBack();
    co_return;
  }
  // Freezing comes before the call, so even a callback made at once finds the freeze done and can
  // undo it.
  OnStartAdEvent();
  ads->ShowRewarded([self = sky::Ref<UIRewardedButton>(this)](bool rewarded) {
    if (UIRewardedButton* button = self.get()) button->OnRewardedAdClosed(rewarded);
  });
}

void UIRewardedButton::OnRewardedAdClosed(bool rewarded) {
  // Runs for paid and unpaid videos alike, and before the reward: it makes the button group usable
  // again, which a MultiplyGem reward must then be able to lock.
  OnFinishAdEvent();
  if (rewarded) OnFinishRewardedVideoWithSuccessEvent(rewardedAdType);
}

void UIRewardedButton::OnStartAdEvent() {
  sky::Time::SetTimeScale(0.0f);
  SetMasterVolume(0.0f);
}

void UIRewardedButton::OnFinishAdEvent() {
  sky::Time::SetTimeScale(1.0f);
  SetMasterVolume(1.0f);
  GiveBack();
}

void UIRewardedButton::GiveBack() {
  // The press switched the group off; without a payment the player must be able to choose again
  // (the plain collect button is in the group, so it would be stuck otherwise).
  if (UIButtonInteractable* group = GetComponent<UIButtonInteractable>()) {
    group->ChangeInteractable(true);
  }
}

void UIRewardedButton::OnFinishRewardedVideoWithSuccessEvent(RewardedAdType t) {
  if (t != rewardedAdType) return;
  sky::Log::Debug(sky::Str("Callback event: ", Name(t)));
  UISpread* spread = GetComponent<UISpread>();
  switch (t) {
    case RewardedAdType::MultiplyGem:
      if (UIButtonInteractable* group = GetComponent<UIButtonInteractable>()) {
        // The multiplied reward ends the level, so the group is locked and no second choice can
        // follow.
        group->AlwaysDisableInteractable();
      }
      if (spread) spread->Spread(true);
      break;
    case RewardedAdType::AddGem:
      // False here, against true for MultiplyGem, because after this payment the level goes on.
      if (spread) spread->Spread(false);
      break;
    case RewardedAdType::Dismissed:
      break;
  }
}

}  // namespace game
