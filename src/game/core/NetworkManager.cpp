/*
 * Polls the network service and turns the answer into a panel switch: the watch loop calls
 * Refresh, which asks ShowsStrip and hands the result to the scene's PanelManager. Reachability
 * and the strip decision are static, so other code gets the same answer without a watcher.
 */
#include "game/core/NetworkManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/NoInternetManager.h"

namespace game {

bool NetworkManager::Reachable() {
  // A missing network service counts as offline.
  const auto& network = sky::Services::Current().network;
  return network && network->IsReachable();
}

bool NetworkManager::CheckInternetConnection() const {
  return Reachable();
}

void NetworkManager::WatchNetwork() {
  StartSequence(WatchNetworkSequence());
}

bool NetworkManager::ShowsStrip(sky::Scene& scene) {
  if (Reachable()) return false;
  // One offline notice at a time: the publisher's notice, while it is up, says it already.
  const NoInternetManager* notice = GameContext::Of(scene).publisher().noInternetManager.get();
  return !(notice && notice->IsShown());
}

void NetworkManager::Refresh(sky::Scene& scene) {
  PanelManager* panels = GameContext::Of(scene).game().panelManager.get();
  if (panels) panels->ChangeState(Panels::NetworkPanel, ShowsStrip(scene), 0.0f);
}

sky::Sequence NetworkManager::WatchNetworkSequence() {
  for (;;) {
    // The scene is looked up on each pass, because a watcher kept across loads must not hold on to
    // an earlier scene.
    Refresh(*gameObject().scene());
    co_await sky::Wait(1.0f);
  }
}

void NetworkManager::Start() {
  GameContext& context = GameContext::Of(*this);
  if (!context.registeredNetwork()) {
    context.Register(*this);
    sky::DontDestroyOnLoad(&gameObject());
  }
  WatchNetwork();
}

}  // namespace game
