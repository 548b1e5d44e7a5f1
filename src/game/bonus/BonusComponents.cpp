#include "engine/assets/ComponentRegistry.h"
#include "game/bonus/BonusChest.h"
#include "game/bonus/BonusController.h"

namespace game {

// The component types whose headers live in bonus/, under their stored names (the strings assets
// and saves use).
void RegisterBonusComponents() {
  sky::ComponentRegistry::Register<BonusController>("BonusController");
  sky::ComponentRegistry::Register<BonusChest>("BonusChest");
}

}  // namespace game
