#include "engine/assets/ComponentRegistry.h"
#include "game/duel/GrapplingGun.h"
#include "game/duel/GrapplingHook.h"
#include "game/duel/WeaponController.h"

namespace game {

// The component types whose headers live in duel/, under their stored names (the strings assets and
// saves use).
void RegisterDuelComponents() {
  sky::ComponentRegistry::Register<WeaponController>("WeaponController");
  sky::ComponentRegistry::Register<GrapplingGun>("GrapplingGun");
  sky::ComponentRegistry::Register<GrapplingHook>("GrapplingHook");
}

}  // namespace game
