#pragma once
// A button that shows a rewarded video and, once the video paid, gives its reward: the
// multiplied level reward (MultiplyGem), a plain payment (AddGem) or nothing (Dismissed). The game
// is frozen and muted while the video plays.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/sequences/Sequence.h"
#include "game/rewards/RewardedAdType.h"

namespace game {

class UIRewardedButton : public sky::Component {
 public:
  RewardedAdType rewardedAdType = RewardedAdType::MultiplyGem;
  float delay = 0.25f;  // seconds between the press and the video

  static void Describe(sky::FieldSet<UIRewardedButton>& f);

  // With the network up: after `delay` the video plays if one is ready.
  void ShowRewardedAd();
  // The video closed (`rewarded`: it ran long enough to pay).
  void OnRewardedAdClosed(bool rewarded);
  // Game time and sound back, the button group usable again.
  void OnFinishAdEvent();
  // Game time and sound off while the video covers the game.
  void OnStartAdEvent();
  // The reward of type `t`; only this button's own type pays.
  void OnFinishRewardedVideoWithSuccessEvent(RewardedAdType t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::Sequence ShowRewardedAdSequence();
  // A video that cannot play leaves the press without effect.
  void GiveBack();
};

}  // namespace game
