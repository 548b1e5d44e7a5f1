#include "game/encounters/WeaponController.h"

namespace game {

void WeaponController::Describe(sky::FieldSet<WeaponController>& f) {
  f.Field("weapon", &WeaponController::weapon);
}

// The grappling gun is not in the game yet: nothing to fire.
void WeaponController::Shoot() {}

// The grappling gun is not in the game yet: nothing to retract.
void WeaponController::PullRope() {}

}  // namespace game
