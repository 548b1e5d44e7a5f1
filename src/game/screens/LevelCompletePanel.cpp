#include "game/screens/LevelCompletePanel.h"

#include "engine/storage/Preferences.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/publisher/BVManager.h"

namespace game {

void LevelCompletePanel::Describe(sky::FieldSet<LevelCompletePanel>& f) {
  f.Field("skin", &LevelCompletePanel::skin)
      .Field("gaugeSystem", &LevelCompletePanel::gaugeSystem)
      .Field("title", &LevelCompletePanel::title)
      .Message("Replay", &LevelCompletePanel::Replay);
}

void LevelCompletePanel::ShowLevelCollectable(float time) {
  StartSequence(_ShowLevelCollectable(time));
}

sky::Sequence LevelCompletePanel::_ShowLevelCollectable(float time) {
  co_await sky::Wait(time);
  if (sky::GameObject* progress = skin.get()) progress->SetActive(false);
  if (sky::GameObject* reward = gaugeSystem.get()) reward->SetActive(true);
}

void LevelCompletePanel::Replay() {
  sky::Preferences::SetInt("PercentIndex", sky::Preferences::GetInt("PercentIndex", 1) + 1);
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (LevelManager* levels = game->levelManager.get()) {
    // The environment change on a completed bonus cadence comes with the environments.
    levels->isBonusLevel = levels->hasBonusLevel && levels->bonusLevelStep != 0 &&
                           levels->GetSession() % levels->bonusLevelStep == 0;
    levels->SaveLevel();
  }
  game->Replay();
}

void LevelCompletePanel::OnEnable() {
  if (BVManager* publisher = BVManager::Instance.get()) publisher->OnGameFinished(true, 0);
  if (sky::GameObject* banner = title.get()) banner->SetActive(true);
  // No skin to earn until the skin collection exists: straight to the coin reward.
  ShowLevelCollectable(0.0f);
}

}  // namespace game
