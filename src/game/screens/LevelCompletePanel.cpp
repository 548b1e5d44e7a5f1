#include "game/screens/LevelCompletePanel.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/chestroom/ChestRoomGate.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/FileManager.h"
#include "game/progression/UISkin.h"
#include "game/publisher/BVManager.h"

namespace game {

void LevelCompletePanel::Describe(sky::FieldSet<LevelCompletePanel>& f) {
  f.Field("skin", &LevelCompletePanel::skin)
      .Field("gaugeSystem", &LevelCompletePanel::gaugeSystem)
      .Field("title", &LevelCompletePanel::title)
      .Message("Replay", &LevelCompletePanel::Replay);
}

void LevelCompletePanel::ShowLevelCollectable(float time) {
  StartSequence(ShowLevelCollectableSequence(time));
}

sky::Sequence LevelCompletePanel::ShowLevelCollectableSequence(float time) {
  co_await sky::Wait(time);
  if (sky::GameObject* progress = skin.get()) progress->SetActive(false);
  if (sky::GameObject* reward = gaugeSystem.get()) reward->SetActive(true);
}

void LevelCompletePanel::Replay() {
  // Two endings of one level (two payments counted out) would save the progression twice and
  // skip a level.
  if (replayed_) return;
  replayed_ = true;
  save::Set(save::kPercentIndex, save::Get(save::kPercentIndex, 1) + 1);
  GameManager& game = GameContext::Of(*this).game();
  if (LevelManager* levels = game.levelManager.get()) {
    levels->isBonusLevel = levels->hasBonusLevel && levels->bonusLevelStep != 0 &&
                           levels->GetSession() % levels->bonusLevelStep == 0;
    if (levels->isBonusLevel) {
      if (EnvironmentManager* environments = game.environmentManager.get()) {
        environments->ChangeEnvironment();
      }
    }
    levels->SaveLevel();
  }
  // A due chest room takes over: its end reloads the scene.
  if (ChestRoomGate::OpenSceneRoomIfDue()) return;
  game.Replay();
}

void LevelCompletePanel::OnEnable() {
  GameContext::Of(*this).publisher().OnGameFinished(true, 0);
  if (sky::GameObject* banner = title.get()) banner->SetActive(true);
  GameManager& game = GameContext::Of(*this).game();
  const FileManager* skins = game.fileManager.get();
  // No collection in the scene counts as nothing left to earn.
  if (!skins || skins->CheckSkinsUnlocked() || !skin) {
    ShowLevelCollectable(0.0f);
    return;
  }
  // A progress object without its widget would never hand over to the reward.
  if (!skin->GetComponent<UISkin>()) {
    sky::Log::Error(sky::Str("LevelCompletePanel: '", skin->name,
                             "' has no UISkin; going straight to the coin reward"));
    ShowLevelCollectable(0.0f);
    return;
  }
  skin->SetActive(true);
}

}  // namespace game
