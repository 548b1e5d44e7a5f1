#include "game/publisher/SettingManager.h"

namespace game {

void SettingManager::Show() {}

}  // namespace game
