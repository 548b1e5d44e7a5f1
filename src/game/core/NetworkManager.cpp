#include "game/core/NetworkManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"

namespace game {

sky::Ref<NetworkManager> NetworkManager::Instance;

bool NetworkManager::Reachable() {
  const auto& network = sky::Services::Current().network;
  return network && network->IsReachable();
}

bool NetworkManager::CheckInternetConnection() const {
  return Reachable();
}

void NetworkManager::WatchNetwork() {
  StartSequence(_WatchNetwork());
}

sky::Sequence NetworkManager::_WatchNetwork() {
  for (;;) {
    GameManager* game = GameManager::Instance();
    if (game && game->panelManager) {
      game->panelManager->ChangeState(Panels::NetworkPanel, !Reachable(), 0.0f);
    }
    co_await sky::Wait(1.0f);
  }
}

void NetworkManager::Start() {
  if (!Instance) {
    Instance = this;
    sky::DontDestroyOnLoad(&gameObject());
  }
  WatchNetwork();
}

}  // namespace game
