#pragma once
// The boss: walks to each item its platform drops, picks it up and throws it at the player. A
// rope on it makes it spin and stand dizzy for a moment; every hit costs one point on its health
// bar, and at zero it dies like any enemy. Its collider sits on this object, beside its Enemy.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IDamageable.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Animator;
class UIImage;
}  // namespace sky

namespace game {

class Enemy;
class PlatformSpawner;
class Player;

// What the boss is busy with. A hit reaction and the turn towards its look target overlap these.
enum class BossPhase {
  Idle,        // standing: bending for an item, throwing it, or waiting for the next
  Walking,     // to the item it fetches
  Holding,     // the item in its hand until the throw
  Wrapped,     // the rope is on it and the finger holds it
  Unwrapping,  // let go: the spin and the dizzy spell of a full wrap, or the short set-back
};

class BossController : public sky::Component, public IDamageable, public IRopeGrabOwner {
 public:
  sky::Ref<sky::Animator> animator;  // "state" 0 idle .. 6 hit (see kState* in the source)
  sky::Ref<Enemy> enemy;
  int health = 3;
  int maxHealth = 3;
  sky::Ref<sky::UIImage> healthBar;
  sky::Ref<sky::Transform> target;  // the item to fetch, then the item in the hand
  sky::Ref<sky::Transform> rightHand;
  sky::Ref<sky::Transform> head;  // where the player's items fly
  sky::Ref<PlatformSpawner> platformSpawner;
  sky::AssetRef<sky::Prefab> spinParticle;
  sky::Ref<sky::GameObject> dizzyParticle;
  sky::Ref<sky::GameObject> blendShapeMesh;  // the fat boss's puffed body (own "state" animator)
  sky::Ref<sky::GameObject> mesh;            // the fat boss's normal body

  static void Describe(sky::FieldSet<BossController>& f);

  BossPhase Phase() const { return phase_; }
  bool Walking() const { return phase_ == BossPhase::Walking; }
  bool Holding() const { return phase_ == BossPhase::Holding; }
  // The rope is on it, from the wrap until the set-back after the release.
  bool Wrapped() const { return phase_ == BossPhase::Wrapped || phase_ == BossPhase::Unwrapping; }
  // Hit and not yet set back: it neither walks nor takes the rope.
  bool Hurt() const { return getDamaged_; }

  // The item to fetch next: also what the boss turns to; the walk starts when it may.
  void SetMoveTarget(sky::Transform* item);
  // Starts walking unless wrapped, unwrapping, hit, holding an item, without an item, or the item
  // was thrown.
  void MoveToTarget();
  // The spawner that drops the boss's items.
  void SetPlatform(PlatformSpawner* spawner);
  // Pick-up event: the item goes into the right hand and the boss turns to the player.
  void SetItemToThrowable();
  // Throw event: the item leaves the hand towards the player; the next cycle is asked for 3 s on.
  void Throw();
  // Fat boss only: the puffed body replaces the normal one.
  void ChangeMesh();
  // One hit: health and bar down, death at zero, else a short hit reaction when free.
  void TakeHit() override;
  // A complete wrap let go: 1 s spin, then 1 s dizzy, then back to the fetch.
  void Spin();
  // Rope back, replaced by its ragdoll, out of the platform's lists.
  void Dead();
  // The health bar comes up with the first item of the fight.
  void ShowHealthBar();
  // Fill = health / maxHealth.
  void UpdateHealthBar();
  // One turning step towards lookTarget; snaps and stops once close.
  void LookAtTarget();
  sky::Sequence WaitAndThrowSequence();
  sky::Sequence RecoverSequence(float waitTime);
  sky::Sequence SpinSequence();
  sky::Sequence ReelDizzySequence();

  // Its rope grab.
  void Awake() override;
  // Enemy, player and maxHealth; a full bar.
  void Start() override;
  // The walk towards the item, then the turn.
  void Update() override;
  // In play: a grab while the boss is free, a release while it is wrapped and not yet let go.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // The rope goes on: the walk stops before the player's rope flies and the band starts.
  void OnGrabbing() override;
  void OnGrabbed() override;
  // A spin when fully wrapped, else back to normal after 0.25 s.
  void OnReleased(bool fullyWrapped) override;

 private:
  void SetState(int state);
  // Fat boss: "state" of the puffed body's own animator.
  void SetBlendShapeState(int state);
  bool IsFat() const;
  // The one place the phase changes.
  void EnterPhase(BossPhase next);

  BossPhase phase_ = BossPhase::Idle;
  sky::Ref<sky::Transform> lookTarget;  // what the boss turns to: the item, then the player
  sky::Ref<Player> player;
  sky::SequenceHandle spinCoroutine;
  sky::SequenceHandle dizzyCoroutine;
  bool lookAtTarget_ = false;  // turning towards lookTarget
  bool getDamaged_ = false;
  bool dead_ = false;  // the last hit landed: later hits in the same frame do nothing
};

}  // namespace game
