#pragma once
// The publisher layer's data store: its values in the preferences store, under the publisher
// keys of the save key table (SaveKeys.h). Main thread only, like the preferences store.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class BVDataManager {
 public:
  // Whether ads are shown at all: yes unless the player holds the no-ads entitlement.
  static bool GetAdsShow();
  static void SetNoAds(bool noAds);
  // The player's advertising consent (default: given).
  static bool GetGdprAds();
  static void SetGdprAds(bool consent);
  // Revenue not yet reported to the revenue partner, by key; nullopt when none was ever stored.
  // Damaged text is reported and reads as none.
  static std::optional<std::map<std::string, double>> GetKestrelRevenue();
  static void SetKestrelRevenue(const std::map<std::string, double>& pending);
  static int GetInterstitialsNb();
  static int GetRewardedsNb();
  static void IncrementInterstitialsNb();
  static void IncrementRewardedsNb();
  // This install's identifier for the ad SDK: drawn once from the device's entropy, then kept.
  static std::string GetUserId();
};

}  // namespace game
