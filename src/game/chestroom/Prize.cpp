#include "game/chestroom/Prize.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/time/Random.h"
#include "game/widgets/SpreadCollectable.h"

namespace game {

void Prize::Describe(sky::FieldSet<Prize>& f) {
  // "type" names the component class in scene files, so the kind is spelled "prizeType".
  f.Field("prizeType", &Prize::type)
      .Field("spreadCollectable", &Prize::spreadCollectable)
      .Field("coinText", &Prize::coinText)
      .Field("minRange", &Prize::minRange)
      .Field("maxRange", &Prize::maxRange)
      .Field("coin", &Prize::coin);
}

void Prize::Start() {
  if (type != PrizeType::Normal) return;
  DrawCoin();
  if (coinText) coinText->text = std::to_string(coin);
  if (SpreadCollectable* spread = spreadCollectable.get()) spread->Spawn();
}

int Prize::DrawCoin() {
  if (type != PrizeType::Normal || drawn_) return coin;
  drawn_ = true;
  if (maxRange <= minRange) {
    // An empty range would draw nothing sensible; the prize is then worth its lower bound.
    sky::Log::Error(sky::Str("Prize '", gameObject().name, "': coin range ", minRange, " to ",
                             maxRange, " is empty; the prize is worth ", minRange));
    coin = minRange;
  } else {
    coin = sky::Random::Range(minRange, maxRange);
  }
  return coin;
}

}  // namespace game
