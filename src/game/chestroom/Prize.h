#pragma once
// What one chest of the chest room holds: a handful of coins drawn when it is first shown, or
// the best prize with the value set on its template.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIText.h"
#include "game/chestroom/PrizeType.h"

namespace game {

class SpreadCollectable;

class Prize : public sky::Component {
 public:
  PrizeType type = PrizeType::Normal;
  sky::Ref<SpreadCollectable> spreadCollectable;  // the coins flying to the room's counter
  sky::Ref<sky::UIText> coinText;
  int minRange = 10;  // a normal prize's coins, from minRange up to maxRange - 1
  int maxRange = 20;
  int coin = 0;  // the prize's value; a best prize's is set on its template

  static void Describe(sky::FieldSet<Prize>& f);

  // The moment the prize is first shown: a normal prize draws its coins (unless DrawCoin came
  // first) and sends them flying.
  void Start() override;
  // A normal prize's coins, drawn once: the chest credits them the moment it opens, before the
  // prize is shown. A best prize keeps its template's value.
  int DrawCoin();

 private:
  bool drawn_ = false;
};

}  // namespace game
