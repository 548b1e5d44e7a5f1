#include "engine/assets/ComponentRegistry.h"
#include "game/progression/ChestPanel.h"
#include "game/progression/ChestRoomGate.h"
#include "game/progression/ChestUI.h"
#include "game/progression/Prize.h"
#include "game/progression/UIEnvironment.h"
#include "game/progression/UIStage.h"

namespace game {

// Component types of the environments' level bar, the chest room and the free-form touch
// controllers, by class name.
void RegisterMetaComponents() {
  sky::ComponentRegistry::Register<UIEnvironment>("UIEnvironment");
  sky::ComponentRegistry::Register<UIStage>("UIStage");
  sky::ComponentRegistry::Register<ChestPanel>("ChestPanel");
  sky::ComponentRegistry::Register<ChestUI>("ChestUI");
  sky::ComponentRegistry::Register<Prize>("Prize");
  sky::ComponentRegistry::Register<ChestRoomGate>("ChestRoomGate");
}

}  // namespace game
