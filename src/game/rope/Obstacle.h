#pragma once
// A heavy thing on a platform: dragged on its joint, armed once moved more than 1 from its start,
// and broken on the first damage receiver it strikes. It never flies at enemies.

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/rope/RopeGrab.h"
#include "game/rope/Throwable.h"

namespace sky {
class ConfigurableJoint;
}

namespace game {

class DragController;
class Platform;
class Player;
class RopeWrapper;

class Obstacle : public sky::Component, public IControllable, public IRopeGrabOwner {
 public:
  sky::AssetRef<sky::Prefab> jointOb;
  sky::AssetRef<sky::Prefab> hitEffect;
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<DragController> dragController;
  sky::Ref<Platform> platform;
  bool canControl = false;
  sky::Ref<Player> player;
  sky::Ref<RopeWrapper> ropeWrapper;
  bool canDamage = false;
  glm::vec3 startPos{0.0f};

  static void Describe(sky::FieldSet<Obstacle>& f);

  // The player has arrived: touches count.
  void EnableControl() override;
  // The platform is left: touches are ignored, and a held obstacle is let go.
  void DisableControl() override;
  // Joint, rope and wrapper released, hit effect, leaves the platform's list, destroyed.
  void DestroyItem();

  // Its rope grab.
  void Awake() override;
  // Player, platform registration, the drag joint and the start position.
  void Start() override;
  // Play and enabled by the platform (the player's own flag is not consulted).
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Hangs on its handle under the finger.
  void OnGrabbing() override;
  void OnGrabbed() override;
  // Draggable once wrapped; armed once moved more than 1 from the start.
  void OnHeld(bool fullyWrapped) override;
  // Joint, wrapper and rope let go.
  void OnReleased(bool fullyWrapped) override;
  // Start of a contact with a possible damage receiver.
  void OnCollisionEnter(const sky::Collision& collision) override;

 private:
  throwable::Hold Grip() const { return {joint, ropeWrapper, player, dragController}; }

  sky::Ref<RopeGrab> grab_;
  bool broken_ = false;  // destroyed once, whatever hits after
};

}  // namespace game
