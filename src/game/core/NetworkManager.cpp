#include "game/core/NetworkManager.h"

namespace game {

sky::Ref<NetworkManager> NetworkManager::Instance;

bool NetworkManager::CheckInternetConnection() const {
  return {};
}

void NetworkManager::WatchNetwork() {}

sky::Sequence NetworkManager::_WatchNetwork() {
  co_return;
}

void NetworkManager::Start() {}

}  // namespace game
