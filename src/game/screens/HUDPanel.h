#pragma once
// The in-level HUD: showing it starts play (LevelStart); level number, first-touch hint,
// situational hints and captions, and the red flash when the player is hit.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"

namespace sky {
class UIText;
}

namespace game {

class HUDPanel : public sky::Component {
 public:
  sky::Ref<sky::UIText> currentLevelText;
  // Raised when the HUD is shown; static, so listeners disconnect when destroyed.
  static sky::Signal<> LevelStart;
  sky::Ref<sky::GameObject> tip;
  sky::Ref<sky::GameObject> damage;
  sky::Ref<sky::GameObject> levelBar;
  sky::Ref<sky::GameObject> tapTip;
  sky::Ref<sky::GameObject> powerSlider;
  sky::Ref<sky::GameObject> slideTip;
  sky::Ref<sky::GameObject> releaseTip;
  sky::Ref<sky::GameObject> bossLevelTxt;
  sky::Ref<sky::GameObject> bonusLevelTxt;
  bool hideTip = false;

  static void Describe(sky::FieldSet<HUDPanel>& f);

  // Shows or hides the power slider and the tap hint of the gun duel.
  void ChangeTipState(bool value);
  // 0: release hint, 1: slide hint, anything else: neither.
  void ChangeHostageTip(int value);
  // Shows the damage flash.
  void GetDamaged();
  // Boss caption instead of the level bar.
  void ShowBossLevelText();
  // Bonus caption instead of the level bar.
  void ShowBonusLevelText();

  // Raises LevelStart, writes the level number, reports the level start to the publisher.
  void OnEnable() override;
  // The first touch in play while the first-touch hint shows puts it away for the level.
  void Update() override;
};

}  // namespace game
