/*
 * Switches the elements of the in-level interface on and off and retires the first-touch hint.
 * Enabling the panel raises LevelStart before the level label is written; after that Update polls
 * for a touch until hideTip is set, while the other switches act only when called. An empty scene
 * reference just skips its step.
 */
#include "game/screens/HUDPanel.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"
#include "game/publisher/BVManager.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

void Show(const sky::Ref<sky::GameObject>& object, bool state) {
  if (sky::GameObject* target = object.get()) target->SetActive(state);
}

// In a scene without a level manager the saved level is used, or 1 when none is stored.
int LevelNumber(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  if (game.levelManager) return game.levelManager->GetLevel();
  return save::Get(save::kLevel, 1);
}

}  // namespace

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

void HUDPanel::ChangeTipState(bool value) {
  Show(powerSlider, value);
  Show(tapTip, value);
}

// Both hints are set on each call, so going from 1 to 0 swaps slide for release without a clearing
// call between.
void HUDPanel::ChangeHostageTip(int value) {
  Show(slideTip, value == 1);
  Show(releaseTip, value == 0);
}

void HUDPanel::GetDamaged() {
  Show(damage, true);
}

void HUDPanel::ShowBossLevelText() {
  Show(levelBar, false);
  Show(bossLevelTxt, true);
}

void HUDPanel::ShowBonusLevelText() {
  Show(levelBar, false);
  Show(bonusLevelTxt, true);
}

void HUDPanel::OnEnable() {
  LevelStart.Raise();
  const int level = LevelNumber(*this);
  if (sky::UIText* label = currentLevelText.get()) label->text = sky::Str("LEVEL ", level);
}

void HUDPanel::Update() {
  if (hideTip || !sky::Input::GetTouch()) return;
  if (!GameContext::Of(*this).InPlay()) return;
  HintBoard* hints = GetComponent<HintBoard>();
  // With no hint board on this object, the plain tip object goes at the first touch in play.
  if (!hints) {
    hideTip = true;
    Show(tip, false);
    return;
  }
  // Touched away only once shown: a touch on the way in, or at a cat or a key, leaves the hint
  // for the first enemy platform.
  if (hints->Standing() != Hint::TouchEnemy) return;
  // Nothing in this class clears the flag again, so enabling the panel a second time does not
  // restart the check.
  hideTip = true;
  hints->Done(Hint::TouchEnemy);
}

}  // namespace game
