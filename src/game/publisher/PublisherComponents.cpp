#include "engine/assets/ComponentRegistry.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/SettingManager.h"

namespace game {

// Component types of the publisher layer, by class name.
void RegisterPublisherComponents() {
  sky::ComponentRegistry::Register<AdsManager>("AdsManager");
  sky::ComponentRegistry::Register<BVManager>("BVManager");
  sky::ComponentRegistry::Register<SettingManager>("SettingManager");
}

}  // namespace game
