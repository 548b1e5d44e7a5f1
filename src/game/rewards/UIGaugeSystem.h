#pragma once
// The coin reward of the level-complete screen: the level's coins taken plainly after an
// interstitial, or multiplied by the zone the wheel's needle points at after a rewarded video.
// Either way the amount flies to the coin counter, which books it and ends the level.

#include <functional>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"

namespace sky {
class UIButton;
class UIText;
}  // namespace sky

namespace game {

class UIWheel;

class UIGaugeSystem : public sky::Component {
 public:
  sky::Ref<sky::UIText> earnText;          // "+" and the level's coins
  sky::Ref<sky::UIText> earnMultiplyText;  // "+" and the multiplied amount
  sky::Ref<sky::UIButton> earn;            // plain collect (UISpread); up 2 s after showing
  sky::Ref<sky::UIButton> earnMultiply;    // UISpread, UIRewardedButton, UIButtonInteractable
  sky::Ref<UIWheel> wheel;
  float multiplier = 0.0f;  // last reported by the wheel
  // Holds ContinueAfterAd while shown; handed to the ads manager.
  std::function<void()> CallbackHandler;

  static void Describe(sky::FieldSet<UIGaugeSystem>& f);

  // The wheel's needle entered a zone of multiplier `m`.
  void ChangeMultiplier(float m);
  // Plain collect button: an interstitial first while the network is up.
  void Earn();
  // After the interstitial: the level's coins fly to the counter and the level ends.
  void ContinueAfterAd();
  // Multiply button: the needle stops, the rewarded video pays the multiplied amount.
  void EarnMultiply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::Sequence ShowEarnSequence();
  void EndLevel();
  bool paid_ = false;  // the plain amount goes out once
};

}  // namespace game
