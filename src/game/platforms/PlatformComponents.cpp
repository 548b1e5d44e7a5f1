#include "engine/assets/ComponentRegistry.h"
#include "game/platforms/Coin.h"
#include "game/platforms/FinishArch.h"
#include "game/platforms/Floor.h"
#include "game/platforms/LevelEndChest.h"
#include "game/platforms/Platform.h"
#include "game/platforms/PlatformSpawner.h"

namespace game {

// The component types whose headers live in platforms/, under their stored names (the strings
// assets and saves use).
void RegisterPlatformComponents() {
  sky::ComponentRegistry::Register<Coin>("Coin");
  sky::ComponentRegistry::Register<Floor>("Floor");
  sky::ComponentRegistry::Register<Platform>("Platform");
  sky::ComponentRegistry::Register<FinishArch>("FinishArch");
  sky::ComponentRegistry::Register<PlatformSpawner>("PlatformSpawner");
  sky::ComponentRegistry::Register<LevelEndChest>("Chest");
}

}  // namespace game
