/*
 * Turns named animation and puppet messages into calls on the ragdoll controller, its movement and
 * the weapon. Each target is optional, and a message without its target does nothing. The two
 * OnGetUp messages chain standing up and attacking, while the others make a single call.
 */
#include "game/enemies/EventHandler.h"

#include "game/encounters/WeaponController.h"
#include "game/enemies/RagdolController.h"
#include "game/enemies/RagdolMovement.h"

namespace game {

void EventHandler::Describe(sky::FieldSet<EventHandler>& f) {
  f.Field("ragdolController", &EventHandler::ragdolController)
      .Field("ragdolMovement", &EventHandler::ragdolMovement)
      .Field("weaponController", &EventHandler::weaponController)
      .Field("attackOnGetUp", &EventHandler::attackOnGetUp)
      .Message("StandUpSupine", &EventHandler::StandUpSupine)
      .Message("StandUpProne", &EventHandler::StandUpProne)
      .Message("Attack", &EventHandler::Attack)
      .Message("Shoot", &EventHandler::Shoot)
      .Message("OnGetUpBack", &EventHandler::OnGetUpBack)
      .Message("OnGetUpFront", &EventHandler::OnGetUpFront);
}

void EventHandler::StandUpSupine() {
  if (ragdolController) ragdolController->StandUp();
}

void EventHandler::StandUpProne() {
  if (ragdolController) ragdolController->StandUp();
}

void EventHandler::Attack() {
  if (ragdolMovement) ragdolMovement->Attack(0.0f);
}

void EventHandler::Shoot() {
  if (weaponController) weaponController->Shoot();
}

void EventHandler::OnGetUpBack() {
  // Standing up comes first, so the checks in AttackAfterGetUp see the state that StandUp leaves.
  StandUpSupine();
  AttackAfterGetUp();
}

void EventHandler::OnGetUpFront() {
  StandUpProne();
  AttackAfterGetUp();
}

// These checks guard only the get-up path; an Attack event calls the movement directly.
void EventHandler::AttackAfterGetUp() {
  if (!attackOnGetUp || !ragdolController) return;
  // Dead bodies, Tip enemies (which only ever show their hints) and enemies whose platform has
  // not let them fight yet (or no longer does) stay where they are.
  if (ragdolController->ragdolState == RagdolState::Dead) return;
  if (ragdolController->enemyType == EnemyType::Tip) return;
  if (!ragdolController->ControlEnabled()) return;
  Attack();
}

}  // namespace game
