#pragma once
// One body part of a ragdoll enemy: takes the touches, collisions and hits and passes them to its
// RagdollController; the spine's muscle also runs the landing test of a thrown enemy.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IDamageable.h"
#include "game/enemies/MuscleType.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class RigidBody;
}

namespace game {

class RagdollController;
class RopeWrapper;

class Muscle : public sky::Component, public IDamageable, public IRopeGrabOwner {
 public:
  MuscleType muscleType = MuscleType::Small;
  bool spin = false;
  bool takeOffArmor = false;
  sky::Ref<sky::RigidBody> rigidbody;
  sky::Ref<RagdollController> ragdollController;
  float distToGround = 0.0f;
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<sky::GameObject> ropeWrapperObject;
  sky::Ref<sky::GameObject> ropeBendObject;

  static void Describe(sky::FieldSet<Muscle>& f);

  bool Spin() const { return spin; }
  void SetSpin(bool value) { spin = value; }

  // Hit by an item or hazard: hit text, then an always-damaging Damage.
  void TakeHit() override;
  // Limp, recorded as the part hit, and the hit passed to the controller.
  void Damage(bool damageable);
  // Speed above 10 (held swing) or above 3 (thrown or landing); spine muscle only.
  bool CheckDamagable(bool fromCollide) const;
  // A strike by this enemy hurts: its spine came into the contact faster than the threshold.
  bool StrikeDamagable(bool fromCollide) const;
  // Ground (layer 9) within distToGround + 1.5 below the part.
  bool IsGrounded() const;

  // Its rope grab (the ragdoll's controller shoots the rope).
  void Awake() override;
  // Controller, children and, for the spine, the rigid body and ground distance.
  void Start() override;
  // Landing test while spin is set.
  void FixedUpdate() override;
  // Touches count only in play, with the player free to act, on a living enemy. What a touch
  // grabbed is always let go, even when play stopped or the player lost control while the
  // finger was down (a pole being lowered): a body left on the handle would hang at the drag
  // limit for good.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  // Grab: wrapper and bend shown, then the controller told once the band winds.
  void OnGrabbing() override;
  void OnGrabbed() override;
  // The controller told of the full wrap.
  void OnWrapped() override;
  // Tip enemies show the release hint while held wrapped.
  void OnHeld(bool fullyWrapped) override;
  // Unwound, thrown, the wrapper hidden at once.
  void OnReleased(bool fullyWrapped) override;
  // A held or thrown enemy striking another enemy's part.
  void OnCollisionEnter(const sky::Collision& collision) override;
  // A "Death" volume kills the enemy outright, in a puff of cloud.
  void OnTriggerEnter(sky::Collider& other) override;

 private:
  bool AcceptsTouch() const;
  // Landing test of a thrown enemy; the spine's muscle runs it each physics step while spin is set.
  void LandingStep(RagdollController& ctrl);

  // The spine's speed as the current physics step began. Contacts are reported after the step
  // has resolved them: a body thrown into a standing one has lost its speed by then, so a
  // strike is judged by what it brought in.
  float speedBeforeStep_ = 0.0f;
};

}  // namespace game
