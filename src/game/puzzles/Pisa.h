#pragma once
// The leaning tower of a tower platform: roped and fully wrapped, a release pulls it over towards
// the player, and from then on it kills every damage receiver it sweeps through (the enemies of
// its platform are triggers, so it passes through them).

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Collider;
class ConfigurableJoint;
class RigidBody;
}  // namespace sky

namespace game {

class Platform;
class Player;
class RopeWrapper;

class Pisa : public sky::Component, public IControllable, public IRopeGrabOwner {
 public:
  sky::Ref<Platform> platform;
  sky::Ref<Player> player;
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<sky::RigidBody> rigidbody;
  sky::Ref<sky::GameObject> hitEffect;  // shown at the first hit
  sky::AssetRef<sky::Prefab> jointPrefab;
  sky::Ref<RopeWrapper> ropeWrapper;
  bool canDamage = false;  // pulled: damages what it touches, for the rest of the level

  static void Describe(sky::FieldSet<Pisa>& f);

  // One acceleration-mode pull of 100 towards the player character.
  void PushToPlayer();
  // Hit effect on, the standing shape swapped for the lying one.
  void ChangeCollider();
  // The player stands here. A tower that cannot be roped falls by itself.
  void EnableControl() override;
  void DisableControl() override {}

  // Its rope grab.
  void Awake() override;
  // Joint, player, platform and body; names a tower without a wrap target.
  void Start() override;
  // Play, with a band to wind round the tower.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // The joint holds the tower while the finger is down.
  void OnGrabbing() override;
  // A complete wrap topples it towards the player; let go early, the band goes on winding by
  // itself and the next release topples it.
  void OnReleased(bool fullyWrapped) override;
  void OnTriggerEnter(sky::Collider& other) override;
  // Bodies the tower knocks into with solid colliders (ragdoll parts) are hit the same way.
  void OnCollisionEnter(const sky::Collision& collision) override;

 private:
  // A pulled tower hits the receiver on `other`, if it has one.
  void Strike(sky::GameObject& other);
  // Frees the tower to fall and pushes it.
  void Topple();

  // The tower's own standing (capsule, enabled) and lying (box, disabled) shapes; the first hit
  // swaps them.
  sky::Ref<sky::Collider> capsule_;
  sky::Ref<sky::Collider> box_;
  bool swapped_ = false;
};

}  // namespace game
