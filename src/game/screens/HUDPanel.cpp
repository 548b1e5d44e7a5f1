#include "game/screens/HUDPanel.h"

#include "engine/ui/UIText.h"

namespace game {

sky::Signal<> HUDPanel::LevelStart;

void HUDPanel::Describe(sky::FieldSet<HUDPanel>& f) {
  f.Field("currentLevelText", &HUDPanel::currentLevelText)
      .Field("tip", &HUDPanel::tip)
      .Field("damage", &HUDPanel::damage)
      .Field("levelBar", &HUDPanel::levelBar)
      .Field("tapTip", &HUDPanel::tapTip)
      .Field("powerSlider", &HUDPanel::powerSlider)
      .Field("slideTip", &HUDPanel::slideTip)
      .Field("releaseTip", &HUDPanel::releaseTip)
      .Field("bossLevelTxt", &HUDPanel::bossLevelTxt)
      .Field("bonusLevelTxt", &HUDPanel::bonusLevelTxt);
}

void HUDPanel::ChangeTipState(bool value) {}

void HUDPanel::ChangeHostageTip(int value) {}

void HUDPanel::GetDamaged() {}

void HUDPanel::ShowBossLevelText() {}

void HUDPanel::ShowBonusLevelText() {}

void HUDPanel::OnEnable() {}

void HUDPanel::Update() {}

}  // namespace game
