// Registers the hostage rescue's components by class name.

#include "engine/assets/ComponentRegistry.h"
#include "game/encounters/Hostage.h"
#include "game/encounters/HostageController.h"
#include "game/encounters/Pole.h"
#include "game/encounters/PoleController.h"
#include "game/encounters/Projection.h"

namespace game {

// The string is the key a component is registered under, so it has to match the class name letter
// for letter. A further component for the rescue needs its own line here to be registered.
void RegisterHostageComponents() {
  sky::ComponentRegistry::Register<Hostage>("Hostage");
  sky::ComponentRegistry::Register<HostageController>("HostageController");
  sky::ComponentRegistry::Register<Pole>("Pole");
  sky::ComponentRegistry::Register<PoleController>("PoleController");
  sky::ComponentRegistry::Register<Projection>("Projection");
}

}  // namespace game
