#include "game/publisher/AdsManager.h"

namespace game {

bool AdsManager::ShowInterstitial(std::function<void()> callback, float delai, bool force) {
  return {};
}

}  // namespace game
