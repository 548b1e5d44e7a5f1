/*
 * Maps the publisher layer's values onto the preferences store: flags as 0 or 1, counters as
 * integers, pending revenue as one JSON object held in a string. Nothing is cached, so each getter
 * reads the store again. An absent key means ads shown, consent given and counters at zero.
 */
#include "game/publisher/BVDataManager.h"

#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace game {

bool BVDataManager::GetAdsShow() {
  return sky::Preferences::GetInt(kNoAds, 0) != 1;
}

void BVDataManager::SetNoAds(bool noAds) {
  sky::Preferences::SetInt(kNoAds, noAds ? 1 : 0);
}

bool BVDataManager::GetGdprAds() {
  // Just 1 counts as consent, so an unexpected stored number reads as declined.
  return sky::Preferences::GetInt(kGdprAds, 1) == 1;
}

void BVDataManager::SetGdprAds(bool consent) {
  sky::Preferences::SetInt(kGdprAds, consent ? 1 : 0);
}

std::optional<std::map<std::string, double>> BVDataManager::GetKestrelRevenue() {
  // Tells "never stored" (nullopt) from a stored empty object, which comes back as an empty map.
  if (!sky::Preferences::HasKey(kKestrelRevenue)) return std::nullopt;
  const std::string text = sky::Preferences::GetString(kKestrelRevenue, "{}");
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    sky::Log::Warning(sky::Str("publisher data: ", kKestrelRevenue,
                               " is not a JSON object of amounts; starting from none"));
    return std::nullopt;
  }
  std::map<std::string, double> pending;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_number()) {
      sky::Log::Warning(sky::Str("publisher data: ", kKestrelRevenue, " entry '", key,
                                 "' is not a number; dropped"));
      // A bad entry loses only its own amount: {"a": 0.5, "b": "x"} still yields a = 0.5.
      continue;
    }
    pending[key] = value.get<double>();
  }
  return pending;
}

void BVDataManager::SetKestrelRevenue(const std::map<std::string, double>& pending) {
  // Starts as an object because a default JSON value is null: an empty map would then be written
  // as "null", which GetKestrelRevenue rejects as damaged.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : pending) doc[key] = value;
  sky::Preferences::SetString(kKestrelRevenue, doc.dump());
}

int BVDataManager::GetInterstitialsNb() {
  return sky::Preferences::GetInt(kInterstitialsNb, 0);
}

int BVDataManager::GetRewardedsNb() {
  return sky::Preferences::GetInt(kRewardedsNb, 0);
}

void BVDataManager::IncrementInterstitialsNb() {
  sky::Preferences::SetInt(kInterstitialsNb, GetInterstitialsNb() + 1);
}

void BVDataManager::IncrementRewardedsNb() {
  sky::Preferences::SetInt(kRewardedsNb, GetRewardedsNb() + 1);
}

std::string BVDataManager::GetUserId() {
  std::string id = sky::Preferences::GetString(kUserId);
  if (!id.empty()) return id;
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  // Each draw gives its low four bits as one hex digit, for 32 digits or 128 bits; a draw ending
  // in 0x2f gives 15, so 'f'.
  for (int i = 0; i < 32; ++i) id += kHex[entropy() & 15u];
  sky::Preferences::SetString(kUserId, id);
  return id;
}

}  // namespace game
