// Registers the grappling-gun duel's components and the small visual helpers its props use.

#include "engine/assets/ComponentRegistry.h"
#include "game/encounters/GrapplingGun.h"
#include "game/encounters/GrapplingHook.h"
#include "game/player/LookAtCamera.h"
#include "game/player/RandomColor.h"
#include "game/player/Rotation.h"

namespace game {

void RegisterDuelComponents() {
  sky::ComponentRegistry::Register<GrapplingGun>("GrapplingGun");
  sky::ComponentRegistry::Register<GrapplingHook>("GrapplingHook");
  sky::ComponentRegistry::Register<LookAtCamera>("LookAtCamera");
  sky::ComponentRegistry::Register<RandomColor>("RandomColor");
  sky::ComponentRegistry::Register<Rotation>("Rotation");
}

}  // namespace game
