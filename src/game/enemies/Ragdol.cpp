/*
 * Binds the ragdoll's settings to their names; the other methods leave all state untouched, and
 * the sequence ends without waiting for its delay.
 */
#include "game/enemies/Ragdol.h"

#include "engine/physics/RigidBody.h"

namespace game {

void Ragdol::Describe(sky::FieldSet<Ragdol>& f) {
  f.Field("rb", &Ragdol::rb)
      .Field("tornadoEffect", &Ragdol::tornadoEffect)
      .Field("hitParticle", &Ragdol::hitParticle)
      .Field("spin", &Ragdol::spin)
      .Field("spinForce", &Ragdol::spinForce)
      .Field("force", &Ragdol::force);
}

void Ragdol::StopRotate() {}

sky::Sequence Ragdol::_StopRotate(float delay) {
  co_return;
}

void Ragdol::Start() {}

void Ragdol::FixedUpdate() {}

void Ragdol::Update() {}

}  // namespace game
