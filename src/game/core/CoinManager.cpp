#include "game/core/CoinManager.h"

namespace game {

sky::Signal<> CoinManager::UpdateCoinText;

int CoinManager::GetTotalCoin() const {
  return {};
}

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {}

}  // namespace game
