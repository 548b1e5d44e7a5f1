/*
 * Ties seven component classes to the text names they are registered under, in a single call.
 * Register takes the class as a template argument, so a new component here needs its header
 * included as well as its own line with a name.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/encounters/CatController.h"
#include "game/encounters/CatEventHandler.h"
#include "game/encounters/CatMuscle.h"
#include "game/encounters/Door.h"
#include "game/encounters/DoorKey.h"
#include "game/encounters/GirlController.h"
#include "game/encounters/Pisa.h"

namespace game {

// Component types of the door, cat rescue and leaning tower encounters, by class name.
void RegisterDoorCatTowerComponents() {
  sky::ComponentRegistry::Register<CatController>("CatController");
  sky::ComponentRegistry::Register<CatEventHandler>("CatEventHandler");
  sky::ComponentRegistry::Register<CatMuscle>("CatMuscle");
  sky::ComponentRegistry::Register<Door>("Door");
  sky::ComponentRegistry::Register<GirlController>("GirlController");
  sky::ComponentRegistry::Register<DoorKey>("DoorKey");
  sky::ComponentRegistry::Register<Pisa>("Pisa");
}

}  // namespace game
