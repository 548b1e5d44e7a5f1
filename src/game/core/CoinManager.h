#pragma once
// The coins of this level attempt (memory only) and the saved total ("Coin"); every payment and
// charge goes through UpdateCoin, which then tells the coin labels to refresh.

#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"

namespace game {

class CoinManager : public sky::Component {
 public:
  int levelCoin = 0;
  // Raised after every UpdateCoin; static, so listeners disconnect when hidden or destroyed.
  static sky::Signal<> UpdateCoinText;

  int LevelCoin() const { return levelCoin; }
  void SetLevelCoin(int value) { levelCoin = value; }

  // A negative saved total (a damaged store) is reported and reset to 0.
  void Awake() override;
  // The saved total (default 0; never negative).
  int GetTotalCoin() const;
  // Adds `coin` to the level's coins (`increase`) and/or to the saved total (`save`).
  void UpdateCoin(int coin, bool increase, bool save);
};

}  // namespace game
