#include "game/enemies/Muscle.h"

namespace game {

void Muscle::Describe(sky::FieldSet<Muscle>& f) {
  f.Field("muscleType", &Muscle::muscleType);
}

void Muscle::GetDamage() {}

void Muscle::Damage(bool damagable) {}

bool Muscle::CheckDamagable(bool fromCollide) const {
  return {};
}

bool Muscle::IsGrounded() const {
  return {};
}

void Muscle::Start() {}

void Muscle::FixedUpdate() {}

void Muscle::OnTouchDown() {}

void Muscle::OnTouchDrag() {}

void Muscle::OnTouchUp() {}

void Muscle::OnCollisionEnter(const sky::Collision& collision) {}

void Muscle::OnTriggerEnter(sky::Collider& other) {}

}  // namespace game
