#include "engine/assets/ComponentRegistry.h"
#include "game/encounters/BonusChest.h"
#include "game/encounters/BonusController.h"
#include "game/encounters/BossAnimationEventHandler.h"
#include "game/encounters/Chest.h"

namespace game {

// Component types of the boss fight, the bonus prizes and the level-end chest, by class name
// (the boss and its items register with the other encounters).
void RegisterBossBonusComponents() {
  sky::ComponentRegistry::Register<BossAnimationEventHandler>("BossAnimationEventHandler");
  sky::ComponentRegistry::Register<BonusController>("BonusController");
  sky::ComponentRegistry::Register<BonusChest>("BonusChest");
  sky::ComponentRegistry::Register<Chest>("Chest");
}

}  // namespace game
