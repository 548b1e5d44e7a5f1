#include "engine/assets/ComponentRegistry.h"
#include "game/chestroom/ChestRoomChest.h"
#include "game/chestroom/ChestRoomGate.h"
#include "game/chestroom/ChestRoomPanel.h"
#include "game/chestroom/Prize.h"

namespace game {

// The component types whose headers live in chestroom/, under their stored names (the strings
// assets and saves use).
void RegisterChestRoomComponents() {
  sky::ComponentRegistry::Register<ChestRoomPanel>("ChestPanel");
  sky::ComponentRegistry::Register<ChestRoomChest>("ChestUI");
  sky::ComponentRegistry::Register<Prize>("Prize");
  sky::ComponentRegistry::Register<ChestRoomGate>("ChestRoomGate");
}

}  // namespace game
