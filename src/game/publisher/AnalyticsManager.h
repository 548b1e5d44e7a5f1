#pragma once
// The publisher's analytics: the session of the current level attempt with every paid ad
// impression, and the ad show / click events sent to the analytics service. Owned by BVManager,
// so every publisher object has one.

#include <string>
#include <vector>

namespace game {

// One paid impression, as the session keeps it.
struct AdData {
  float revenue = 0;
  std::string country_code;
  std::string network_name;
  std::string ad_unit_id;
  std::string network_placement;
  std::string placement;
  std::string creative_id;
};

struct AnalyticsSession {
  int level = 0;
  bool running = false;
  std::vector<AdData> ads_interstitial;
  std::vector<AdData> ads_rewarded;
  std::vector<AdData> ads_banner;
};

class AnalyticsManager {
 public:
  AnalyticsSession& GetSession() { return session_; }

  // A level attempt starts: a fresh session and a "game_started" event.
  void StartSession(int level);
  // The attempt ends: a "game_finished" event with the session's ad counts and revenue.
  void EndSession(bool levelComplete, int score);

  void InterstitialShow();
  void InterstitialClick();
  void RewardedShow();
  void RewardedClick();
  void BannerShow();
  void BannerClick();

 private:
  void Send(const char* event);
  AnalyticsSession session_;
};

}  // namespace game
