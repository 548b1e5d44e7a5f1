#pragma once
// Lets a gun enemy's animation events and its grab handling drive the grappling gun it holds.
// The grappling gun itself arrives with the gun duel; until then both calls do nothing, so that
// the enemy code already calls them where the duel needs them.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class WeaponController : public sky::Component {
 public:
  sky::Ref<sky::GameObject> weapon;  // carries the enemy's grappling gun

  static void Describe(sky::FieldSet<WeaponController>& f);

  // Fires the gun's hook (the enemy's shooting animation event).
  void Shoot();
  // Retracts the gun's hook (the enemy was grabbed and went limp).
  void PullRope();
};

}  // namespace game
