/*
 * Turns animation events and the puppet's get-up messages into calls on the enemy's controller,
 * movement and weapon. Each handler checks the reference it uses, so one left unset makes that
 * handler do nothing. The two OnGetUp handlers chain both halves: StandUp first puts the root back
 * under the body, then AttackAfterGetUp decides whether the enemy runs.
 */
#include "game/enemies/EventHandler.h"

#include "game/duel/WeaponController.h"
#include "game/enemies/RagdollController.h"
#include "game/enemies/RagdollMovement.h"

namespace game {

void EventHandler::Describe(sky::FieldSet<EventHandler>& f) {
  // The keys say "ragdol" while the members say "ragdoll": the strings are the names that get
  // matched, so renaming a member must leave them as they are.
  f.Field("ragdolController", &EventHandler::ragdollController)
      .Field("ragdolMovement", &EventHandler::ragdollMovement)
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
  if (ragdollController) ragdollController->StandUp();
}

void EventHandler::StandUpProne() {
  if (ragdollController) ragdollController->StandUp();
}

void EventHandler::Attack() {
  // Zero wait: the pause that EnableControl adds on the player's arrival is not repeated here.
  if (ragdollMovement) ragdollMovement->Attack(0.0f);
}

void EventHandler::Shoot() {
  if (weaponController) weaponController->Shoot();
}

void EventHandler::OnGetUpBack() {
  StandUpSupine();
  AttackAfterGetUp();
}

void EventHandler::OnGetUpFront() {
  StandUpProne();
  AttackAfterGetUp();
}

void EventHandler::AttackAfterGetUp() {
  if (!attackOnGetUp || !ragdollController) return;
  // Dead bodies, Tip enemies (which only ever show their hints) and enemies whose platform has
  // not let them fight yet (or no longer does) stay where they are.
  if (ragdollController->ragdollState == RagdollState::Dead) return;
  if (ragdollController->enemyType == EnemyType::Tip) return;
  if (!ragdollController->ControlEnabled()) return;
  Attack();
}

}  // namespace game
