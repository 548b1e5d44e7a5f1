/*
 * Moves a root body and swings the ragdoll body `rb` round it until StopRotate hands `rb` over to
 * physics. Start throws the root sideways or, given a target, leaves Update to fly it there, so
 * direction and target must be set before Start. The spin ends on the timer or on the strike,
 * whichever comes first; the later call just repeats the same settings.
 */
#include "game/enemies/Ragdoll.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/IDamageable.h"

namespace game {

namespace {

constexpr float kSpinTime = 1.0f;         // seconds of spinning before the body drops
constexpr float kFlySpeed = 20.0f;        // towards the target, units per second
constexpr float kStrikeDistance = 0.5f;   // closer than this counts as a hit
constexpr float kHitParticleLife = 1.0f;  // seconds
constexpr int kHitParticlesWaiting = 2;   // two spinning bodies striking within a second
const glm::vec3 kHitParticleLift{0.0f, 1.0f, 0.0f};

}  // namespace

void Ragdoll::Describe(sky::FieldSet<Ragdoll>& f) {
  f.Field("rb", &Ragdoll::rb)
      .Field("tornadoEffect", &Ragdoll::tornadoEffect)
      .Field("hitParticle", &Ragdoll::hitParticle)
      .Field("spin", &Ragdoll::spin)
      .Field("spinForce", &Ragdoll::spinForce)
      .Field("force", &Ragdoll::force);
}

void Ragdoll::StopRotate() {
  spin = false;
  if (tornadoEffect) tornadoEffect->SetActive(false);
  if (selfRigidbody) selfRigidbody->SetKinematic(true);
  if (rb) rb->SetKinematic(false);
}

sky::Sequence Ragdoll::StopRotateSequence(float delay) {
  co_await sky::Wait(delay);
  StopRotate();
}

void Ragdoll::WarmEffects() {
  sky::WarmPool(hitParticle.get(), kHitParticlesWaiting);
}

void Ragdoll::Start() {
  selfRigidbody = GetComponent<sky::RigidBody>();
  WarmEffects();
  if (direction != Direction::None) {
    const glm::vec3 side = direction == Direction::Right ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
    if (selfRigidbody) selfRigidbody->SetVelocity(side * force * reForce);
    // Kinematic, so that gravity and contacts do not fight the placement done in FixedUpdate.
    if (rb) rb->SetKinematic(true);
  }
  // Runs after the fling, so a target wins over a direction: Update then moves the root by its
  // transform alone.
  if (target && selfRigidbody) selfRigidbody->SetKinematic(true);
  StartSequence(StopRotateSequence(kSpinTime));
}

void Ragdoll::FixedUpdate() {
  if (!spin || !rb) return;
  sky::Transform& body = rb->transform();
  const glm::vec3 pivot = transform().position();
  // spinForce is an angle in degrees per physics step, not per second.
  const glm::quat turn = glm::angleAxis(glm::radians(spinForce), -transform().up());
  // The same turn is applied to the offset and to the rotation, so the body keeps the same side
  // towards the root as it circles.
  body.SetPositionAndRotation(pivot + turn * (body.position() - pivot), turn * body.rotation());
}

void Ragdoll::Update() {
  sky::Transform* goal = target.get();
  if (!goal) return;
  const glm::vec3 at = transform().position();
  const glm::vec3 to = goal->position();
  const float distance = glm::distance(at, to);
  if (distance >= kStrikeDistance) {
    const float step = kFlySpeed * sky::Time::deltaTime();
    // The step is capped at the target: 0.6 away with a step of 1.0 lands exactly on it. The
    // division cannot meet zero, as distance is at least 0.5 here.
    transform().SetPosition(step >= distance ? to : at + (to - at) / distance * step);
    return;
  }
  if (const sky::Prefab* particle = hitParticle.get()) {
    sky::Destroy(sky::Instantiate(*particle, at + kHitParticleLift, glm::quat(1, 0, 0, 0)),
                 kHitParticleLife);
  }
  if (IDamageable* victim = goal->gameObject().GetComponent<IDamageable>()) victim->TakeHit();
  StopRotate();
  // With the target cleared, Update returns early from the next frame on, so the strike happens
  // once.
  target.reset();
}

}  // namespace game
