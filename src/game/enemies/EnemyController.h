#pragma once
// Drives an animated (non-puppet) enemy: waits until its platform enables it, runs at the player
// and punches, and handles its own grab and throw, dying into a flung ragdoll on release.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/core/IDamageable.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Animator;
class NavMeshAgent;
}  // namespace sky

namespace game {

class DragController;
class Enemy;
class Platform;
class Player;

class EnemyController : public sky::Component,
                        public IControllable,
                        public IDamageable,
                        public IRopeGrabOwner {
 public:
  sky::Ref<Enemy> enemy;
  sky::Ref<DragController> dragController;
  sky::Ref<Platform> platform;
  sky::Ref<sky::NavMeshAgent> agent;
  sky::Ref<sky::Animator> animator;
  sky::Ref<Player> player;
  bool attack = false;
  float startY = 0.0f;
  float startSpeed = 0.0f;
  bool canControl = false;
  sky::Ref<sky::GameObject> tip1;
  sky::Ref<sky::GameObject> tip2;

  static void Describe(sky::FieldSet<EnemyController>& f);

  // Schedules the attack after a delay drawn from [0, 0.3] s.
  void EnableControl() override;
  // Stops reacting to touches and the per-frame chase.
  void DisableControl() override;
  // Hit by an item or hazard: dies in place into a plain ragdoll.
  void TakeHit() override;
  // Body capsule and root box become triggers (true) or solid (false).
  void ChangeTriggerState(bool state);
  // Normal face, no attack, agent speed 0, idle animation.
  void Stop();
  // Runs AttackDelay after `delay` seconds.
  void AttackDelay(float delay);
  sky::Sequence AttackDelaySequence(float delay);
  // Body re-attached, agent back to speed, running (Tip enemies show their first hint).
  void AttackToPlayer();
  // Reached the player: punch animation and the level is lost.
  void Punch();
  // Side and strength of the throw from the body's offset to the drag indicator.
  void CheckThrowDirection();
  // Last enemy of the platform to the left of the body becomes the ragdoll's target.
  void CheckCanHitOtherLeft();
  // Last enemy of the platform to the right of the body becomes the ragdoll's target.
  void CheckCanHitOtherRight();

  // Its rope grab.
  void Awake() override;
  // Enemy, agent, platform and player lookup, registration, start height and speed.
  void Start() override;
  // Chase and the punch distance check.
  void Update() override;
  // In play, once the attack has begun.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Solid again before the rope flies.
  void OnGrabbing() override;
  // Body detached and limp, grabbed face, held animation, and the drag on this enemy.
  void OnGrabbed() override;
  // Dragging goes live with the complete wrap; Tip enemies switch hints.
  void OnHeld(bool fullyWrapped) override;
  // Thrown to its death when wrapped, back to running otherwise.
  void OnReleased(bool fullyWrapped) override;
  // Out of the platform's control list when the level goes away with the enemy still alive.
  void OnDestroy() override;

 private:
  // The animated body: the animator's object, which carries the capsule and rigid body.
  sky::Transform* Body() const;
  // Root under the body at the start height, body kinematic again on the root.
  void ReattachBody();
  void SetAction(int value);
  // Last enemy of the platform (not this one) whose x passes `onSide` becomes the target.
  template <class Side>
  void PickTargetOn(Side onSide);
};

}  // namespace game
