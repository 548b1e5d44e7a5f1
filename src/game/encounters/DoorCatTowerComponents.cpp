#include "engine/assets/ComponentRegistry.h"
#include "game/encounters/Door.h"
#include "game/encounters/DoorKey.h"
#include "game/encounters/Pisa.h"

namespace game {

// Component types of the door, cat rescue and leaning tower encounters, by class name.
void RegisterDoorCatTowerComponents() {
  sky::ComponentRegistry::Register<Door>("Door");
  sky::ComponentRegistry::Register<DoorKey>("DoorKey");
  sky::ComponentRegistry::Register<Pisa>("Pisa");
}

}  // namespace game
