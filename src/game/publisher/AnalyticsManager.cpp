/*
 * Turns the session record and the ad notifications into analytics events. StartSession opens a
 * fresh record, callers can add paid impressions to it through GetSession, and EndSession sums it
 * into one closing event. The show and click methods go through Send, which adds the session's
 * level. With no analytics service installed nothing is sent, but the session is still kept.
 */
#include "game/publisher/AnalyticsManager.h"

#include "engine/services/Services.h"

namespace game {
namespace {

double Revenue(const std::vector<AdData>& ads) {
  double sum = 0;
  for (const AdData& ad : ads) sum += ad.revenue;
  return sum;
}

}  // namespace

void AnalyticsManager::StartSession(int level) {
  // Assigning a new session drops the last attempt's impressions, so its counts and revenue cannot
  // leak into this one.
  session_ = AnalyticsSession{};
  session_.level = level;
  session_.running = true;
  if (const auto& analytics = sky::Services::Current().analytics) {
    analytics->LogEvent("game_started", {{"level", level}});
  }
}

void AnalyticsManager::EndSession(bool levelComplete, int score) {
  const AnalyticsSession& s = session_;
  if (const auto& analytics = sky::Services::Current().analytics) {
    analytics->LogEvent("game_finished",
                        {{"level", s.level},
                         {"level_complete", levelComplete ? 1 : 0},
                         {"score", score},
                         {"ads_interstitial", static_cast<int>(s.ads_interstitial.size())},
                         {"ads_rewarded", static_cast<int>(s.ads_rewarded.size())},
                         {"ads_banner", static_cast<int>(s.ads_banner.size())},
                         {"ads_revenue", Revenue(s.ads_interstitial) + Revenue(s.ads_rewarded) +
                                             Revenue(s.ads_banner)}});
  }
  // Only the flag is cleared: level and impressions stay until the next StartSession, so an ad
  // event sent between attempts still carries the last level.
  session_.running = false;
}

void AnalyticsManager::Send(const char* event) {
  if (const auto& analytics = sky::Services::Current().analytics) {
    analytics->LogEvent(event, {{"level", session_.level}});
  }
}

void AnalyticsManager::InterstitialShow() {
  Send("ad_interstitial_show");
}
void AnalyticsManager::InterstitialClick() {
  Send("ad_interstitial_click");
}
void AnalyticsManager::RewardedShow() {
  Send("ad_rewarded_show");
}
void AnalyticsManager::RewardedClick() {
  Send("ad_rewarded_click");
}
void AnalyticsManager::BannerShow() {
  Send("ad_banner_show");
}
void AnalyticsManager::BannerClick() {
  Send("ad_banner_click");
}

}  // namespace game
