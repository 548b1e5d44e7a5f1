#include "engine/assets/ComponentRegistry.h"
#include "game/player/LookAtCamera.h"
#include "game/player/Player.h"
#include "game/player/RandomColor.h"
#include "game/player/Rotation.h"
#include "game/player/Skins.h"

namespace game {

// The component types whose headers live in player/, under their stored names (the strings assets
// and saves use).
void RegisterPlayerComponents() {
  sky::ComponentRegistry::Register<Player>("Player");
  sky::ComponentRegistry::Register<LookAtCamera>("LookAtCamera");
  sky::ComponentRegistry::Register<RandomColor>("RandomColor");
  sky::ComponentRegistry::Register<Rotation>("Rotation");
  sky::ComponentRegistry::Register<Skins>("Skins");
}

}  // namespace game
