#include "engine/assets/ComponentRegistry.h"
#include "game/rope/ControllerDetector.h"
#include "game/rope/DragController.h"
#include "game/rope/Item.h"
#include "game/rope/Obstacle.h"
#include "game/rope/RopeWrapper.h"

namespace game {

// The component types whose headers live in rope/, under their stored names (the strings assets and
// saves use).
void RegisterRopeComponents() {
  sky::ComponentRegistry::Register<ControllerDetector>("ControllerDetector");
  sky::ComponentRegistry::Register<DragController>("DragController");
  sky::ComponentRegistry::Register<Item>("Item");
  sky::ComponentRegistry::Register<Obstacle>("Obstacle");
  sky::ComponentRegistry::Register<RopeWrapper>("RopeWrapper");
}

}  // namespace game
