#pragma once
// The coin reward of the level-complete screen: shows the coins of this level and, once its
// collect button is up, books them into the saved total and ends the level. The multiplier wheel,
// the rewarded video and the coins flying to the counter join it with the rest of the rewards.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "engine/ui/UIText.h"

namespace game {

class UIGaugeSystem : public sky::Component {
 public:
  sky::Ref<sky::UIText> earnText;  // "+" and the level's coins
  sky::Ref<sky::GameObject> earn;  // the plain collect button, hidden until 2 s after showing

  static void Describe(sky::FieldSet<UIGaugeSystem>& f);

  // Collect button: the level's coins go into the total once, then the level ends.
  void Earn();

  void OnEnable() override;

 private:
  sky::Sequence _ShowEarn();
  bool paid_ = false;  // a second press before the reload pays nothing
};

}  // namespace game
