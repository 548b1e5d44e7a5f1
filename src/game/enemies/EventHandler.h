#pragma once
// Relays animation and puppet moments (get-up, attack, shoot) into the enemy's logic; the
// handlers are bound by name as animation events.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class RagdolController;
class RagdolMovement;
class WeaponController;

class EventHandler : public sky::Component {
 public:
  sky::Ref<RagdolController> ragdolController;
  sky::Ref<RagdolMovement> ragdolMovement;
  sky::Ref<WeaponController> weaponController;

  static void Describe(sky::FieldSet<EventHandler>& f);

  // Got up from the back.
  void StandUpSupine();
  // Got up from the front.
  void StandUpProne();
  // Attack moment: the enemy runs again at once.
  void Attack();
  // Shoot moment: fires the grappling gun.
  void Shoot();
};

}  // namespace game
