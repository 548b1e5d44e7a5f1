#include "engine/assets/ComponentRegistry.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SceneLoader.h"

namespace game {

// The component types whose headers live in core/, under their stored names (the strings assets and
// saves use).
void RegisterCoreComponents() {
  sky::ComponentRegistry::Register<CoinManager>("CoinManager");
  sky::ComponentRegistry::Register<EventManager>("EventManager");
  sky::ComponentRegistry::Register<GameManager>("GameManager");
  sky::ComponentRegistry::Register<Level>("Level");
  sky::ComponentRegistry::Register<LevelManager>("LevelManager");
  sky::ComponentRegistry::Register<NetworkManager>("NetworkManager");
  sky::ComponentRegistry::Register<PanelManager>("PanelManager");
  sky::ComponentRegistry::Register<SceneLoader>("SceneLoader");
}

}  // namespace game
