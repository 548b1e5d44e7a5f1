#include "game/core/CoinManager.h"

#include "engine/storage/Preferences.h"

namespace game {

sky::Signal<> CoinManager::UpdateCoinText;

int CoinManager::GetTotalCoin() const {
  return sky::Preferences::GetInt("Coin", 0);
}

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
  if (increase) levelCoin += coin;
  // No lower bound: a charging caller tests the total first.
  if (save) sky::Preferences::SetInt("Coin", coin + GetTotalCoin());
  UpdateCoinText.Raise();
}

}  // namespace game
