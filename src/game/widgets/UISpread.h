#pragma once
// Sits on a reward button: starts the burst of coin icons and announces the amount to pay on the
// coin channel, where the shown coin counter books it.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class SpreadCollectable;

class UISpread : public sky::Component {
 public:
  sky::Ref<SpreadCollectable> spreadCollectable;  // the burst shown for the payment
  int value = 0;                                  // set by the caller before Spread

  static void Describe(sky::FieldSet<UISpread>& f);

  // Coins fly, then `value` goes out on the coin channel; `replay` ends the level after the count.
  void Spread(bool replay);
};

}  // namespace game
