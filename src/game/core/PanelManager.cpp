/*
 * Maps panel values to screen objects and switches them through delayed sequences. On waking, it
 * consumes the saved level-up flag to bring up the home screen, then decides on the rating prompt
 * from the level number. Both go through ChangeState, so neither screen changes during Awake
 * itself.
 */
#include "game/core/PanelManager.h"

#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"

namespace game {

void PanelManager::Describe(sky::FieldSet<PanelManager>& f) {
  f.Field("homePanel", &PanelManager::homePanel)
      .Field("hudPanel", &PanelManager::hudPanel)
      .Field("levelCompletePanel", &PanelManager::levelCompletePanel)
      .Field("gameOverPanel", &PanelManager::gameOverPanel)
      .Field("settingsPanel", &PanelManager::settingsPanel)
      .Field("skinUnlockedPanel", &PanelManager::skinUnlockedPanel)
      .Field("shopPanel", &PanelManager::shopPanel)
      .Field("networkPanel", &PanelManager::networkPanel)
      .Field("ratePanel", &PanelManager::ratePanel);
}

void PanelManager::ChangeState(Panels panel, bool state, float delay) {
  StartSequence(ChangeStateSequence(panel, state, delay));
}

sky::Sequence PanelManager::ChangeStateSequence(Panels panel, bool state, float delay) {
  // A wait of 0 still lasts until the next frame, so a switch never lands mid-frame.
  co_await sky::Wait(delay);
  // The screen is looked up after the wait, and an unset one is skipped. Overlapping switches of
  // one panel are not cancelled: a show after 0.5 s still lands after a hide requested later with
  // delay 0.
  if (sky::GameObject* screen = FindPanel(panel)) screen->SetActive(state);
}

sky::GameObject* PanelManager::FindPanel(Panels panel) const {
  switch (panel) {
    case Panels::HomePanel:
      return homePanel.get();
    case Panels::HUDPanel:
      return hudPanel.get();
    case Panels::LevelCompletePanel:
      return levelCompletePanel.get();
    case Panels::GameOverPanel:
      return gameOverPanel.get();
    case Panels::SettingsPanel:
      return settingsPanel.get();
    case Panels::SkinUnlockedPanel:
      return skinUnlockedPanel.get();
    case Panels::ShopPanel:
      return shopPanel.get();
    case Panels::NetworkPanel:
      return networkPanel.get();
    case Panels::RatePanel:
      return ratePanel.get();
  }
  return nullptr;
}

bool PanelManager::RatePromptDue(int level) {
  // Levels 3, 10 and 20 qualify, 13 does not.
  return save::Get(save::kRate, 0) == 0 && (level == 3 || level % 10 == 0);
}

void PanelManager::Awake() {
  if (!GameManager::IsRegistered(*this)) return;
  GameManager& game = GameContext::Of(*this).game();
  // Falls back to a LevelManager on this same object when the game's reference is unset.
  LevelManager* levels = game.levelManager ? game.levelManager.get() : GetComponent<LevelManager>();
  if (levels && levels->IsLevelUp()) {
    ChangeState(Panels::HomePanel, true, 0.0f);
    // Clearing the flag here makes it one-shot; left set, the next load would open the home screen
    // again.
    levels->LevelUp(false);
    game.gameState = GameState::Start;
  }
  const int level = levels ? levels->GetLevel() : save::Get(save::kLevel, 1);
  if (RatePromptDue(level)) ChangeState(Panels::RatePanel, true, 0.5f);
}

}  // namespace game
