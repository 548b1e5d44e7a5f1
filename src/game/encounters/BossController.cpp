#include "game/encounters/BossController.h"

#include "game/platforms/PlatformSpawner.h"

namespace game {

void BossController::Describe(sky::FieldSet<BossController>& f) {
  f.Field("head", &BossController::head);
}

// Walking to the item arrives with the boss fight; the item is remembered for it.
void BossController::SetMoveTarget(sky::Transform* item) {
  target = item;
  lookTarget = item;
}

}  // namespace game
