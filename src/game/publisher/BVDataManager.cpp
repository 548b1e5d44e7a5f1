/*
 * Keeps the publisher layer's small persistent facts in the preferences store: ad and consent
 * switches, ad counters, unreported revenue and a user id. Each call reads or writes the store
 * directly, with no copy held in memory. Revenue is stored as JSON text, and the user id is
 * created on first request.
 */
#include "game/publisher/BVDataManager.h"
#include "game/core/SaveKeys.h"

#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace game {

bool BVDataManager::GetAdsShow() {
  // The stored flag means "no ads", so the answer is inverted: a missing value reads as 0 and ads
  // are shown.
  return save::Get(save::kNoAds, 0) != 1;
}

void BVDataManager::SetNoAds(bool noAds) {
  save::Set(save::kNoAds, noAds ? 1 : 0);
}

bool BVDataManager::GetGdprAds() {
  return save::Get(save::kGdprAds, 1) == 1;
}

void BVDataManager::SetGdprAds(bool consent) {
  save::Set(save::kGdprAds, consent ? 1 : 0);
}

std::optional<std::map<std::string, double>> BVDataManager::GetKestrelRevenue() {
  if (!save::Has(save::kKestrelRevenue)) return std::nullopt;
  const std::string text = save::Get(save::kKestrelRevenue, "{}");
  // The false argument turns off parse exceptions; bad text yields a discarded document, which is
  // tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    sky::Log::Warning(sky::Str("publisher data: ", save::kKestrelRevenue.stored,
                               " is not a JSON object of amounts; starting from none"));
    return std::nullopt;
  }
  std::map<std::string, double> pending;
  for (const auto& [key, value] : doc.items()) {
    // One bad entry costs only itself; the other amounts are kept.
    if (!value.is_number()) {
      sky::Log::Warning(sky::Str("publisher data: ", save::kKestrelRevenue.stored, " entry '", key,
                                 "' is not a number; dropped"));
      continue;
    }
    pending[key] = value.get<double>();
  }
  return pending;
}

// Replaces the whole stored map, so entries erased by the caller disappear; an empty map is stored
// as {}.
void BVDataManager::SetKestrelRevenue(const std::map<std::string, double>& pending) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : pending) doc[key] = value;
  save::Set(save::kKestrelRevenue, doc.dump());
}

int BVDataManager::GetInterstitialsNb() {
  return save::Get(save::kInterstitialsNb, 0);
}

int BVDataManager::GetRewardedsNb() {
  return save::Get(save::kRewardedsNb, 0);
}

void BVDataManager::IncrementInterstitialsNb() {
  save::Set(save::kInterstitialsNb, GetInterstitialsNb() + 1);
}

void BVDataManager::IncrementRewardedsNb() {
  save::Set(save::kRewardedsNb, GetRewardedsNb() + 1);
}

std::string BVDataManager::GetUserId() {
  std::string id = save::Get(save::kUserId);
  if (!id.empty()) return id;
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  // Each draw keeps four bits as one hex digit: 43 & 15 = 11 gives 'b'.
  for (int i = 0; i < 32; ++i) id += kHex[entropy() & 15u];
  save::Set(save::kUserId, id);
  return id;
}

}  // namespace game
