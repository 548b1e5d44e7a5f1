#include "engine/assets/ComponentRegistry.h"
#include "game/progression/UIEnvironment.h"
#include "game/progression/UIStage.h"

namespace game {

// Component types of the environments' level bar, the chest room and the free-form touch
// controllers, by class name.
void RegisterMetaComponents() {
  sky::ComponentRegistry::Register<UIEnvironment>("UIEnvironment");
  sky::ComponentRegistry::Register<UIStage>("UIStage");
}

}  // namespace game
