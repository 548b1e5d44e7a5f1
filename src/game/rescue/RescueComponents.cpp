#include "engine/assets/ComponentRegistry.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"
#include "game/rescue/Hostage.h"
#include "game/rescue/HostageController.h"
#include "game/rescue/Pole.h"
#include "game/rescue/PoleController.h"
#include "game/rescue/Projection.h"

namespace game {

// The component types whose headers live in rescue/, under their stored names (the strings assets
// and saves use).
void RegisterRescueComponents() {
  sky::ComponentRegistry::Register<HangingTurbo>("HangingTurbo");
  sky::ComponentRegistry::Register<Hook>("Hook");
  sky::ComponentRegistry::Register<Hostage>("Hostage");
  sky::ComponentRegistry::Register<HostageController>("HostageController");
  sky::ComponentRegistry::Register<Pole>("Pole");
  sky::ComponentRegistry::Register<PoleController>("PoleController");
  sky::ComponentRegistry::Register<Projection>("Projection");
}

}  // namespace game
