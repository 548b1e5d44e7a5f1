/*
 * Binds the mesh and animator references to their names; the remaining methods change nothing, and
 * the sequences end at once, so a waitTime passed to _Attack causes no delay.
 */
#include "game/enemies/RagdolMovement.h"

#include "engine/animation/Animator.h"

namespace game {

void RagdolMovement::Describe(sky::FieldSet<RagdolMovement>& f) {
  f.Field("mesh", &RagdolMovement::mesh).Field("animator", &RagdolMovement::animator);
}

void RagdolMovement::Attack(float waitTime) {}

sky::Sequence RagdolMovement::_Attack(float waitTime) {
  co_return;
}

void RagdolMovement::Stop() {}

void RagdolMovement::Punch() {}

sky::Sequence RagdolMovement::ShootSequence() {
  co_return;
}

sky::Sequence RagdolMovement::IdleSequence() {
  co_return;
}

void RagdolMovement::Awake() {}

void RagdolMovement::Update() {}

}  // namespace game
