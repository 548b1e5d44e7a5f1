#include "game/publisher/AdsManager.h"

namespace game {

bool AdsManager::ShowInterstitial(std::function<void()> callback, float delai, bool force) {
  // No ad mediation is wired to the game yet: no interstitial may play, so the caller goes on
  // at once, as the ads manager guarantees whenever it shows nothing.
  (void)delai;
  (void)force;
  if (callback) callback();
  return false;
}

}  // namespace game
