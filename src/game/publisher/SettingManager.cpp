#include "game/publisher/SettingManager.h"

#include "engine/core/Log.h"

namespace game {

void SettingManager::Show() {
  // The publisher's settings screen comes with the publisher services; until then the request
  // is only noted.
  sky::Log::Info("SettingManager: publisher settings screen requested");
}

}  // namespace game
