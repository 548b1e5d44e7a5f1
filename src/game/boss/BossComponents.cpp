#include "engine/assets/ComponentRegistry.h"
#include "game/boss/BossAnimationEventHandler.h"
#include "game/boss/BossController.h"
#include "game/boss/BossItem.h"

namespace game {

// The component types whose headers live in boss/, under their stored names (the strings assets and
// saves use).
void RegisterBossComponents() {
  sky::ComponentRegistry::Register<BossController>("BossController");
  sky::ComponentRegistry::Register<BossItem>("BossItem");
  sky::ComponentRegistry::Register<BossAnimationEventHandler>("BossAnimationEventHandler");
}

}  // namespace game
