#include "game/publisher/AdsManager.h"

namespace game {

// Until the mediation SDK is wired in no ad can play: every caller goes on at once, as the ads
// manager guarantees whenever it shows nothing.
bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
  (void)delai;
  (void)force;
  if (action) action();
  return false;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  if (action) action(false);
  return false;
}

bool AdsManager::IsRewardBasedVideo() const {
  return false;
}
void AdsManager::HideBanner(bool hide) {
  (void)hide;
}
void AdsManager::DisplayGDPR() {}
bool AdsManager::IsAdsShow() const {
  return true;
}
bool AdsManager::IsInterstitialOrRewardedVisible() const {
  return false;
}

}  // namespace game
