/*
 * Polls reachability and passes the answer to the current game's panel manager as a NetworkPanel
 * switch. The polling sequence and outside callers share Refresh, so both apply the same rule from
 * ShowsStrip.
 */
#include "game/core/NetworkManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/NoInternetManager.h"

namespace game {

sky::Ref<NetworkManager> NetworkManager::Instance;

bool NetworkManager::Reachable() {
  const auto& network = sky::Services::Current().network;
  // With no network service the answer is offline.
  return network && network->IsReachable();
}

bool NetworkManager::CheckInternetConnection() const {
  return Reachable();
}

void NetworkManager::WatchNetwork() {
  StartSequence(_WatchNetwork());
}

bool NetworkManager::ShowsStrip() {
  if (Reachable()) return false;
  // One offline notice at a time: the publisher's notice, while it is up, says it already.
  BVManager* publisher = BVManager::Instance.get();
  const NoInternetManager* notice = publisher ? publisher->noInternetManager.get() : nullptr;
  return !(notice && notice->IsShown());
}

void NetworkManager::Refresh() {
  GameManager* game = GameManager::Instance();
  // Looked up on each call because the registered watcher outlives the scene whose panels it
  // switches; without a panel manager this round does nothing.
  if (game && game->panelManager) {
    game->panelManager->ChangeState(Panels::NetworkPanel, ShowsStrip(), 0.0f);
  }
}

sky::Sequence NetworkManager::_WatchNetwork() {
  for (;;) {
    Refresh();
    // The check comes before the wait, so the first one runs without a second's delay.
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
