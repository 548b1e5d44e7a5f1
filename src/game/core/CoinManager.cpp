#include "game/core/CoinManager.h"
#include "game/core/SaveKeys.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace game {
namespace {

// Sums that leave the range stop at its end: a damaged huge total must not wrap into a
// negative one and take the player's coins.
int SaturatingAdd(int a, int b, int lowest) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, lowest, std::numeric_limits<int>::max()));
}

}  // namespace

sky::Signal<> CoinManager::UpdateCoinText;

void CoinManager::Awake() {
  const int stored = save::Get(save::kCoin, 0);
  if (stored >= 0) return;
  sky::Log::Error(sky::Str("CoinManager: the saved coin total \"", save::kCoin.stored, "\" is ",
                           stored, ", which no play can reach; counting from 0"));
  save::Set(save::kCoin, 0);
}

int CoinManager::GetTotalCoin() const {
  return std::max(save::Get(save::kCoin, 0), 0);
}

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
  if (increase) levelCoin = SaturatingAdd(levelCoin, coin, std::numeric_limits<int>::min());
  // A charging caller tests the total first; one that does not leaves 0, never a debt.
  if (save) save::Set(save::kCoin, SaturatingAdd(GetTotalCoin(), coin, 0));
  UpdateCoinText.Raise();
}

}  // namespace game
