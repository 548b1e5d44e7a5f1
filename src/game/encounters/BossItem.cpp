/*
 * Lists the item's fields by name; HasThrown is not among them and starts false.
 */
#include "game/encounters/BossItem.h"

namespace game {

void BossItem::Describe(sky::FieldSet<BossItem>& f) {
  f.Field("hitTarget", &BossItem::hitTarget)
      .Field("Controllable", &BossItem::Controllable)
      .Field("belongsToPlayer", &BossItem::belongsToPlayer);
}

}  // namespace game
