#pragma once
// One key of a door's row: roped and dragged like an item; let go, it flies to the lock by
// itself (wrapped or not) and the door decides whether it fits.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/puzzles/DoorKeyShape.h"
#include "game/rope/RopeGrab.h"
#include "game/rope/Throwable.h"

namespace sky {
class ConfigurableJoint;
class RigidBody;
}  // namespace sky

namespace game {

class Door;
class DragController;
class Platform;
class Player;
class RopeWrapper;

class DoorKey : public sky::Component, public IRopeGrabOwner {
 public:
  DoorKeyShape shape = DoorKeyShape::Square;
  sky::AssetRef<sky::Prefab> jointPrefab;
  sky::Ref<Platform> platform;
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<sky::RigidBody> rigidbody;
  sky::Ref<DragController> dragController;
  sky::Ref<Player> player;
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<Door> door;

  static void Describe(sky::FieldSet<DoorKey>& f);

  // The key drops from where it is (a wrong key rejected at the mouth of the lock).
  void UnFreeze();
  // Whether the finger holds this key now.
  bool Held() const { return grab_ && grab_->Held(); }

  // Its rope grab.
  void Awake() override;
  // Drag joint beside the key, its body, platform and the level's player.
  void Start() override;
  // Play, the door accepting keys and the player free to act.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Hangs on its handle under the finger.
  void OnGrabbing() override;
  // Dragged at once, and the door told which key it is.
  void OnGrabbed() override;
  // The key flies to the lock, whether or not the band was complete.
  void OnReleased(bool fullyWrapped) override;

 private:
  throwable::Hold Grip() const { return {joint, ropeWrapper, player, dragController}; }

  sky::Ref<RopeGrab> grab_;
};

}  // namespace game
