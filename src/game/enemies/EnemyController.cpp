#include "game/enemies/EnemyController.h"

#include "engine/animation/Animator.h"

namespace game {

void EnemyController::Describe(sky::FieldSet<EnemyController>& f) {
  f.Field("animator", &EnemyController::animator)
      .Field("tip1", &EnemyController::tip1)
      .Field("tip2", &EnemyController::tip2);
}

void EnemyController::EnableControl() {}

void EnemyController::DisableControl() {}

void EnemyController::GetDamage() {}

void EnemyController::ChangeTriggerState(bool state) {}

void EnemyController::Stop() {}

void EnemyController::AttackDelay(float delay) {}

sky::Sequence EnemyController::_AttackDelay(float delay) {
  co_return;
}

void EnemyController::AttackToPlayer() {}

void EnemyController::Punch() {}

void EnemyController::Dragged() {}

void EnemyController::CheckThrowDirection() {}

void EnemyController::CheckCanHitOtherLeft() {}

void EnemyController::CheckCanHitOtherRight() {}

void EnemyController::Start() {}

void EnemyController::Update() {}

void EnemyController::OnTouchDown() {}

void EnemyController::OnTouchDrag() {}

void EnemyController::OnTouchUp() {}

}  // namespace game
