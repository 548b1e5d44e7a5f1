#include "game/progression/EnvironmentManager.h"

#include "engine/storage/Preferences.h"

namespace game {

void EnvironmentManager::EnableSpecialEnvironment(LevelType type) {
  (void)type;
}

bool EnvironmentManager::CheckEnvironmentsUnlocked() {
  return sky::Preferences::GetInt("EnvironmentUnlocked", 0) == 1;
}

}  // namespace game
