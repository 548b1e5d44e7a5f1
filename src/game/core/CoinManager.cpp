#include "game/core/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/storage/Preferences.h"

namespace game {
namespace {

// Sums that leave the integer range stop at its end: a damaged huge total must not wrap into a
// negative one and take the player's coins.
int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

sky::Signal<> CoinManager::UpdateCoinText;

int CoinManager::GetTotalCoin() const {
  return sky::Preferences::GetInt("Coin", 0);
}

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
  if (increase) levelCoin = SaturatingAdd(levelCoin, coin);
  // No lower bound: a charging caller tests the total first.
  if (save) sky::Preferences::SetInt("Coin", SaturatingAdd(GetTotalCoin(), coin));
  UpdateCoinText.Raise();
}

}  // namespace game
