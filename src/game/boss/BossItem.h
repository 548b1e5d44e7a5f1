#pragma once
// A throwable thing of the boss platform: fetched and thrown at the player by the boss, or one of
// the player's own items. The player catches it with the rope (also in flight) and lets go to
// send it at the boss's head; whatever damage receiver it meets first takes the hit. An item the
// boss threw that reaches the player ends the level.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"
#include "game/rope/Throwable.h"

namespace sky {
class Collider;
class ConfigurableJoint;
class RigidBody;
}  // namespace sky

namespace game {

class DragController;
class Platform;
class Player;
class RopeWrapper;

class BossItem : public sky::Component, public IRopeGrabOwner {
 public:
  sky::AssetRef<sky::Prefab> jointPrefab;
  sky::AssetRef<sky::Prefab> hitParticle;
  bool moveToTarget = false;
  sky::Ref<sky::Transform> target;
  sky::Ref<sky::Transform> hitTarget;  // the boss's head
  sky::Ref<Platform> platform;
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<sky::RigidBody> rigidbody;
  sky::Ref<DragController> dragController;
  sky::Ref<Player> player;
  bool HasThrown = false;     // thrown by the boss; never cleared
  bool Damageable = false;    // thrown by the player; never cleared
  bool Controllable = false;  // the rope may take it; never cleared
  bool belongsToPlayer = false;
  sky::Ref<RopeWrapper> ropeWrapper;
  glm::vec3 defaultPosition{0.0f};
  float moveSpeed = 8.0f;

  static void Describe(sky::FieldSet<BossItem>& f);

  // Flies at the player (8 units/s, now catchable and deadly) or at hitTarget (25 units/s); a
  // player's own item asks its platform for a replacement at its first place.
  void Throw(bool toPlayer);
  void SetHitTarget(sky::Transform* value) { hitTarget = value; }
  bool BelongsToPlayer() const { return belongsToPlayer; }
  void SetBelongsToPlayer(bool value) { belongsToPlayer = value; }

  // Its rope grab.
  void Awake() override;
  // Rigid body, platform, player, the drag joint and the first place.
  void Start() override;
  // The flight; an item whose target is gone falls.
  void Update() override;
  // Play, catchable and not yet spent.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Caught by the rope: hangs on the joint under the finger, dragged at once.
  void OnGrabbing() override;
  void OnGrabbed() override;
  // Flies at the boss's head, armed.
  void OnReleased(bool fullyWrapped) override;
  // Armed: a receiver it already overlaps takes the hit.
  void FixedUpdate() override;
  // Armed: the first damage receiver met takes the hit. Thrown by the boss: the player loses.
  void OnTriggerEnter(sky::Collider& other) override;
  // That object no longer overlaps.
  void OnTriggerExit(sky::Collider& other) override;

 private:
  // The damage test, then the game-over test, on one overlapped object.
  void Strike(sky::GameObject& hit);
  // Hit effect for 1 s where the item is, and the item gone at the end of the frame.
  void Break();

  std::vector<sky::Ref<sky::GameObject>> overlapping_;  // inside the trigger now
  // The step's copy of overlapping_ to strike from (a strike may change the list); kept for its
  // room, so the steps stay off the heap.
  std::vector<sky::Ref<sky::GameObject>> striking_;
  throwable::Hold Grip() const { return {joint, ropeWrapper, player, dragController}; }

  sky::Ref<RopeGrab> grab_;
  bool broken_ = false;  // spent: later contacts in the same step do nothing
};

}  // namespace game
