#include "game/core/LevelManager.h"

#include "game/core/Level.h"

namespace game {

void LevelManager::Describe(sky::FieldSet<LevelManager>& f) {
  f.Field("levels", &LevelManager::levels)
      .Field("bossLevels", &LevelManager::bossLevels)
      .Field("bonusLevels", &LevelManager::bonusLevels)
      .Field("hasBossLevel", &LevelManager::hasBossLevel)
      .Field("hasBonusLevel", &LevelManager::hasBonusLevel)
      .Field("bonusLevelStep", &LevelManager::bonusLevelStep);
}

int LevelManager::GetLevel() const {
  return {};
}

int LevelManager::GetSession() const {
  return {};
}

int LevelManager::GetLevelIndex() const {
  return {};
}

bool LevelManager::CheckBossLevel() {
  return {};
}

bool LevelManager::CheckBonusLevel() {
  return {};
}

int LevelManager::FindLevelIndex() {
  return {};
}

int LevelManager::GenerateRandomIndex() {
  return {};
}

int LevelManager::GetLevelsCount() {
  return {};
}

void LevelManager::SaveLevel() {}

void LevelManager::LevelUp(bool state) {}

bool LevelManager::IsLevelUp() const {
  return {};
}

void LevelManager::SpawnLevel() {}

void LevelManager::OnApplicationQuit() {}

void LevelManager::Awake() {}

}  // namespace game
