#pragma once
// Relays animation and puppet moments (get-up, attack, shoot) into the enemy's logic; the
// handlers are bound by name as animation events or puppet get-up messages.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class RagdollController;
class RagdollMovement;
class WeaponController;

class EventHandler : public sky::Component {
 public:
  sky::Ref<RagdollController> ragdollController;
  sky::Ref<RagdollMovement> ragdollMovement;
  sky::Ref<WeaponController> weaponController;
  // The puppet's own get-up moments (its default messages "OnGetUpBack" / "OnGetUpFront") are
  // followed by the attack moment, so a thrown enemy runs again once up; Tip enemies never run.
  bool attackOnGetUp = true;

  static void Describe(sky::FieldSet<EventHandler>& f);

  // Got up from the back.
  void StandUpSupine();
  // Got up from the front.
  void StandUpProne();
  // Attack moment: the enemy runs again at once.
  void Attack();
  // Shoot moment: fires the grappling gun.
  void Shoot();
  // The puppet is up again from its back: stands up, then attacks (see attackOnGetUp).
  void OnGetUpBack();
  // The puppet is up again from its front: stands up, then attacks (see attackOnGetUp).
  void OnGetUpFront();

 private:
  void AttackAfterGetUp();
};

}  // namespace game
