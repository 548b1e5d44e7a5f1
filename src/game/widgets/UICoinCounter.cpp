/*
 * Keeps a label equal to the coin account's total: enabling subscribes to a shared signal and
 * draws once, each later signal redraws, and disabling unsubscribes.
 */
#include "game/widgets/UICoinCounter.h"

#include "engine/core/Log.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace game {

void UICoinCounter::Describe(sky::FieldSet<UICoinCounter>& f) {
  f.Field("totalCoinText", &UICoinCounter::totalCoinText);
}

void UICoinCounter::OnEnable() {
  textToken_ = CoinManager::UpdateCoinText.Connect([self = sky::Ref<UICoinCounter>(this)] {
    if (UICoinCounter* counter = self.get()) counter->ShowTotal();
  });
  // The signal only tells of later refreshes, so the total at this moment has to be drawn
  // directly.
  ShowTotal();
}

void UICoinCounter::OnDisable() {
  CoinManager::UpdateCoinText.Disconnect(textToken_);
  textToken_ = {};
}

void UICoinCounter::ShowTotal() {
  GameManager& game = GameContext::Of(*this).game();
  const CoinManager* coins = game.coinManager.get();
  if (sky::UIText* label = totalCoinText.get()) {
    label->text = sky::Str(coins ? coins->GetTotalCoin() : 0);
  }
}

}  // namespace game
