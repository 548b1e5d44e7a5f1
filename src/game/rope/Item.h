#pragma once
// A throwable thing on a platform: hangs on a drag joint, is armed by a drag after a full wrap,
// flies at the nearest enemy when released and spends itself on the first damage receiver hit.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/rope/RopeGrab.h"
#include "game/rope/Throwable.h"

namespace sky {
class ConfigurableJoint;
class RigidBody;
}  // namespace sky

namespace game {

class DragController;
class Platform;
class Player;
class RopeWrapper;

class Item : public sky::Component, public IControllable, public IRopeGrabOwner {
 public:
  sky::AssetRef<sky::Prefab> jointOb;
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<DragController> dragController;
  sky::Ref<Platform> platform;
  bool canControl = false;
  sky::Ref<Player> player;
  sky::Ref<sky::RigidBody> rigidbody;
  sky::AssetRef<sky::Prefab> hitEffect;
  sky::Ref<RopeWrapper> ropeWrapper;
  bool canDamage = false;
  sky::Ref<sky::Transform> target;
  bool moveToTarget = false;

  static void Describe(sky::FieldSet<Item>& f);

  // The player has arrived: touches count.
  void EnableControl() override;
  // The platform is left: touches are ignored, and a held item is let go.
  void DisableControl() override;
  // Joint, rope and wrapper released, hit effect, leaves the platform's list, destroyed.
  void DestroyItem();
  // An armed item striking a damage receiver on `other` hits it once and breaks.
  void MakeDamage(sky::GameObject& other);

  // Its rope grab.
  void Awake() override;
  // Rigid body, player, platform registration and the drag joint.
  void Start() override;
  // Flight at the target enemy at 20 units per second.
  void Update() override;
  // Play, enabled by the platform and the player free to act.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Hangs on its handle under the finger.
  void OnGrabbing() override;
  void OnGrabbed() override;
  // Armed and draggable once wrapped.
  void OnHeld(bool fullyWrapped) override;
  // Flies at the nearest enemy when armed.
  void OnReleased(bool fullyWrapped) override;
  // Armed: a receiver it already touches takes the hit (contacts report their begin only).
  void FixedUpdate() override;
  // Contact with a possible damage receiver.
  void OnCollisionEnter(const sky::Collision& collision) override;
  // The contact is over: that object no longer counts as touched.
  void OnCollisionExit(const sky::Collision& collision) override;

 private:
  throwable::Hold Grip() const { return {joint, ropeWrapper, player, dragController}; }

  sky::Ref<RopeGrab> grab_;
  std::vector<sky::Ref<sky::GameObject>> touching_;  // objects in contact now
  bool broken_ = false;                              // destroyed once, whatever hits after
};

}  // namespace game
