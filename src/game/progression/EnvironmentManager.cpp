#include "game/progression/EnvironmentManager.h"

#include "engine/storage/Preferences.h"

namespace game {

void EnvironmentManager::EnableSpecialEnvironment(LevelType type) {
  (void)type;
}

bool EnvironmentManager::CheckEnvironmentsUnlocked() {
  return sky::Preferences::GetInt("EnvironmentUnlocked", 0) == 1;
}

void EnvironmentManager::ChangeEnvironment() {
  if (CheckEnvironmentsUnlocked()) return;
  sky::Preferences::SetInt("Environment", sky::Preferences::GetInt("Environment", 0) + 1);
}

}  // namespace game
