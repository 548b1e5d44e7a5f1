/*
 * Binds an enemy's settings, body references and effects to the names they are matched by, and
 * answers the rest of its interface with methods that do nothing. None of those reads or changes
 * state, so their order does not matter: a hit leaves health as it was, and Dead leaves the object
 * in place. The sequences end without waiting.
 */
#include "game/enemies/RagdolController.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/puppet/Puppet.h"

namespace game {

void RagdolController::Describe(sky::FieldSet<RagdolController>& f) {
  f.Field("enemyType", &RagdolController::enemyType)
      .Field("gender", &RagdolController::gender)
      .Field("health", &RagdolController::health)
      .Field("hasWeapon", &RagdolController::hasWeapon)
      .Field("puppet", &RagdolController::puppet)
      .Field("pose", &RagdolController::pose)
      .Field("spine", &RagdolController::spine)
      .Field("spinParticle", &RagdolController::spinParticle)
      .Field("smokeParticle", &RagdolController::smokeParticle)
      .Field("headshotTextParticle", &RagdolController::headshotTextParticle)
      .Field("hitTextParticle", &RagdolController::hitTextParticle)
      .Field("vomitParticle", &RagdolController::vomitParticle)
      .Field("joint", &RagdolController::joint);
}

void RagdolController::EnableControl() {}

void RagdolController::DisableControl() {}

void RagdolController::TouchedMuscle() {}

void RagdolController::SetMuscle(sky::Transform* muscle) {}

void RagdolController::FullyWrapped() {}

void RagdolController::ShowReleaseTip() {}

void RagdolController::SetDefault() {}

void RagdolController::StopControllable() {}

void RagdolController::MakeDead() {}

// Either value of damagable has the same result here, as neither health nor puppet is touched.
void RagdolController::GetDamageByCollider(bool damagable) {}

void RagdolController::Damage() {}

void RagdolController::TakeOffArmors() {}

void RagdolController::ChangeActiveOfParticle(bool spin, bool damagable) {}

void RagdolController::SpawnHitParticle(bool fromItem) {}

void RagdolController::StandUp() {}

void RagdolController::Dead() {}

void RagdolController::LookClosestEnemy() {}

sky::Sequence RagdolController::_LookClosestEnemy() {
  // The co_return is what makes this body a coroutine; without it the function would have to build
  // and return a Sequence itself.
  co_return;
}

void RagdolController::MakeAlive() {}

sky::Sequence RagdolController::_MakeAlive() {
  co_return;
}

void RagdolController::DestroyMesh() {}

sky::Sequence RagdolController::_DestroyMesh() {
  co_return;
}

void RagdolController::Start() {}

void RagdolController::Update() {}

}  // namespace game
