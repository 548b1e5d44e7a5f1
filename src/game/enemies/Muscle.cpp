/*
 * Turns what happens to one body part (rope touches, strikes, item hits, death volumes) into calls
 * on the controller found among its parents. Start caches that controller and the rope's children
 * and, for the spine alone, the rigid body and half height that the speed and ground tests need. A
 * grab runs from OnGrabbing to OnReleased, where ReleaseAndThrow can set spin on the spine's
 * muscle. From then on the spine's FixedUpdate runs LandingStep until the ground is near, which
 * clears spin again.
 */
#include "game/enemies/Muscle.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Armors.h"
#include "game/enemies/RagdollController.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"

namespace game {

namespace {

constexpr float kThrownHitSpeed = 3.0f;  // thrown bodies and landings hurt above this speed
constexpr float kHeldHitSpeed = 10.0f;   // a body swung while still held must beat this
constexpr float kGroundReach = 1.5f;     // beyond the part's own half height
constexpr uint32_t kGroundLayerMask = 1u << 9;
// A thrown body turns about the spine's long axis at this rate (radians per second, clockwise
// seen from above) as a turn of the spine's own body, which its joints carry to the limbs.
// Turning the spine's transform by a step's angle instead (420 degrees a step) wrenched every
// joint on it open by decimetres each step and flung the limbs off the body.
constexpr float kSpinSpeed = 15.0f;

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

sky::GameObject* ChildObject(const sky::Transform& t, int index) {
  sky::Transform* child = t.GetChild(index);
  return child ? &child->gameObject() : nullptr;
}

}  // namespace

void Muscle::Describe(sky::FieldSet<Muscle>& f) {
  f.Field("muscleType", &Muscle::muscleType);
}

bool Muscle::AcceptsTouch() const {
  const RagdollController* ctrl = ragdollController.get();
  if (!ctrl || ctrl->ragdollState == RagdollState::Dead) return false;
  if (!GameContext::Of(*this).InPlay()) return false;
  // The controller has no player until its own Start has run, so the context's player stands in.
  const Player* p = ctrl->player ? ctrl->player.get() : GameContext::Of(*this).player();
  return p && p->Controllable;
}

void Muscle::TakeHit() {
  if (!ragdollController) return;
  ragdollController->SpawnHitParticle(true);
  Damage(true);
}

void Muscle::Damage(bool damageable) {
  RagdollController* ctrl = ragdollController.get();
  if (!ctrl) return;
  // Limp comes first, because TakeHitByCollider starts the short timer that sets the puppet alive
  // again. The part is recorded before the hit is passed on, because the controller reads it to
  // take 2 health for a head and 1 for others.
  ctrl->GoLimp();
  ctrl->muscle = &transform();
  ctrl->TakeHitByCollider(damageable);
}

bool Muscle::CheckDamagable(bool fromCollide) const {
  // Start fills rigidbody for the spine only, so other parts answer false here. At speed 5 a
  // thrown body passes (above 3) and a held one does not (below 10).
  if (!rigidbody) return false;
  return glm::length(rigidbody->velocity()) > (fromCollide ? kHeldHitSpeed : kThrownHitSpeed);
}

bool Muscle::StrikeDamagable(bool fromCollide) const {
  if (CheckDamagable(fromCollide)) return true;
  // A thrown body that came in at 8 and was slowed to 1 by the contact fails the test above but
  // passes here, since 8 is above 3.
  return speedBeforeStep_ > (fromCollide ? kHeldHitSpeed : kThrownHitSpeed);
}

bool Muscle::IsGrounded() const {
  // The ray starts at the part's own position, so the half height is added to the reach: with 0.2
  // it looks 1.7 down.
  return sky::Physics::Raycast(transform().position(), glm::vec3(0, -1, 0), nullptr,
                               distToGround + kGroundReach, kGroundLayerMask);
}

void Muscle::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::Unwind, RopeLetGo::Unwind});
}

void Muscle::Start() {
  ragdollController = gameObject().GetComponentInParent<RagdollController>();
  transform().ReserveChildren(1);  // the rope's end rides on the part it holds
  // Child order matters: the bend is child 0 and the wrapper child 1. A missing child leaves a
  // null reference, which SetActive skips.
  ropeBendObject = ChildObject(transform(), 0);
  sky::GameObject* wrapperObject = ChildObject(transform(), 1);
  ropeWrapperObject = wrapperObject;
  ropeWrapper = wrapperObject ? wrapperObject->GetComponent<RopeWrapper>() : nullptr;
  if (muscleType != MuscleType::Spine) return;
  rigidbody = GetComponent<sky::RigidBody>();
  if (const sky::Collider* box = GetComponent<sky::Collider>()) {
    distToGround = box->bounds().Extents().y;
  }
}

void Muscle::FixedUpdate() {
  if (muscleType != MuscleType::Spine) return;
  // Recorded on every step, not just in flight, because a body swung while held is judged by it
  // too.
  speedBeforeStep_ = rigidbody ? glm::length(rigidbody->velocity()) : 0.0f;
  RagdollController* ctrl = ragdollController.get();
  if (spin && ctrl) LandingStep(*ctrl);
}

void Muscle::LandingStep(RagdollController& ctrl) {
  const bool armored = ctrl.enemyType == EnemyType::Armored;
  if (IsGrounded()) {
    bool damageable = false;
    if (CheckDamagable(false)) {
      // Pieces knocked off in this flight were the price of its landing.
      if (!armored || !takeOffArmor) ctrl.Damage();
      // Set even when lost armour spared the health, so a hard landing still shows its smoke and
      // hit text.
      damageable = true;
    }
    // Clearing both flags makes a landing count once and lets the next throw knock armour off
    // again.
    takeOffArmor = false;
    ctrl.ChangeActiveOfParticle(false, damageable);
    spin = false;
    return;
  }
  ctrl.ChangeActiveOfParticle(true, false);
  if (rigidbody) {
    const glm::vec3 down = -transform().up();
    const glm::vec3 w = rigidbody->angularVelocity();
    // Only the part of the turn along the spine's axis is replaced: if it is 4 now, 11 is added to
    // reach 15. Tumbling about other axes stays, and repeating this each step does not build up
    // speed.
    rigidbody->SetAngularVelocity(w + down * (kSpinSpeed - glm::dot(w, down)));
  }
  // takeOffArmor acts as a latch, so one flight calls TakeOffArmors at most once.
  if (!armored || takeOffArmor || !CheckDamagable(false)) return;
  const Armors* armors = ctrl.GetComponent<Armors>();
  if (!armors || !armors->Armored()) return;
  takeOffArmor = true;
  ctrl.TakeOffArmors();
}

bool Muscle::RopeTouchable(RopeTouch touch) {
  if (AcceptsTouch()) return true;
  return touch == RopeTouch::Up && ragdollController && ragdollController->Held();
}

RopeWrapper* Muscle::RopeBand() const {
  return ropeWrapper.get();
}

void Muscle::OnGrabbing() {
  SetActive(ropeWrapperObject, true);
  SetActive(ropeBendObject, true);
}

void Muscle::OnGrabbed() {
  // Must be set before TouchedMuscle, which moves the root to this part and ties the joint to its
  // body.
  ragdollController->muscle = &transform();
  ragdollController->TouchedMuscle();
}

void Muscle::OnWrapped() {
  ragdollController->FullyWrapped();
}

void Muscle::OnHeld(bool fullyWrapped) {
  if (fullyWrapped && ragdollController->enemyType == EnemyType::Tip) {
    ragdollController->ShowReleaseTip();
  }
}

void Muscle::OnReleased(bool) {
  // The wrap state is ignored: letting go before the band is fully wound takes the same path as a
  // full wrap.
  ragdollController->ReleaseAndThrow();
  SetActive(ropeWrapperObject, false);
  SetActive(ropeBendObject, false);
}

void Muscle::OnCollisionEnter(const sky::Collision& collision) {
  RagdollController* ctrl = ragdollController.get();
  if (!ctrl || !ctrl->IsDragging() || ctrl->ragdollState != RagdollState::Alive) return;
  sky::GameObject* other = collision.gameObject.get();
  if (!other || !other->CompareTag("Muscle")) return;
  Muscle* struck = other->GetComponent<Muscle>();
  if (!struck) return;
  RagdollController* victim = struck->ragdollController.get();
  // Parts of one body do not hurt each other. TakeHitByCollider marks the victim as being hit
  // until it stands up, so several limbs meeting in one clash count as one hit.
  if (!victim || victim == ctrl || victim->GettingDamage()) return;

  // The striking limb has no cached rigid body, so the speed is taken from this enemy's spine:
  // above 10 while still held, above 3 once thrown.
  const Muscle* ownSpine = ctrl->spine ? ctrl->spine->GetComponent<Muscle>() : nullptr;
  const bool damageable = ownSpine && ownSpine->StrikeDamagable(!ctrl->HasThrown());
  // Passed on even when too slow to hurt: the victim still goes limp, but loses no health.
  struck->Damage(damageable);
}

void Muscle::OnTriggerEnter(sky::Collider& other) {
  RagdollController* ctrl = ragdollController.get();
  if (!ctrl || ctrl->ragdollState == RagdollState::Dead) return;
  if (other.gameObject().CompareTag("Death")) ctrl->FellOff();
}

}  // namespace game
