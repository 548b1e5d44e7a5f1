#pragma once
// One key of a door's row: roped and dragged like an item; let go, it flies to the lock by
// itself (wrapped or not) and the door decides whether it fits.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/encounters/DoorKeyShape.h"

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

class DoorKey : public sky::Component {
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
  bool Held() const { return held_; }

  // Drag joint beside the key, its body, platform and the level's player.
  void Start() override;
  // Grab by the rope.
  void OnTouchDown() override;
  // Release: the key flies to the lock.
  void OnTouchUp() override;

 private:
  // Play, the door accepting keys and the player free to act.
  bool Touchable() const;

  bool held_ = false;  // grabbed and not yet let go
};

}  // namespace game
