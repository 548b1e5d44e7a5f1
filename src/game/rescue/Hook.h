#pragma once
// A swing point the player ropes and rides: on hook platforms one after another, on a hanging
// hostage rig once the hostage is saved. Held until the band is complete and let go, it swings the
// player over to it on the rope; let go early, the rope just drops.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Animator;
class OffMeshLink;
}  // namespace sky

namespace game {

class Player;
class RopeWrapper;

class Hook : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<sky::Transform> lookTarget;  // what the camera frames while this is the current hook
  sky::Ref<sky::Transform> mesh;
  sky::Ref<Player> player;                 // the level's player, fetched on creation
  sky::Ref<sky::OffMeshLink> offMeshLink;  // outgoing; its end is wired by the spawner
  bool controllable = false;
  sky::Ref<sky::Animator> animator;  // flag "state" mirrors controllable
  sky::Ref<sky::GameObject> tip;

  static void Describe(sky::FieldSet<Hook>& f);

  // Whether the hook answers touches; its hint shows while it does.
  void ChangeControllable(bool value);
  // Hooks on the positive X side of their platform hang mirrored: the model turns 180 degrees.
  void ChangeRotation(bool change);
  // The swing: the player rides the rope over to this hook.
  void MoveToTarget();

  // Its rope grab.
  void Awake() override;
  // The level's player, and the hint and animation put in step with `controllable`.
  void Start() override;
  // Play and switched on by the platform or the rig.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Roped: the hint hides.
  void OnGrabbed() override;
  // Wrapped: the swing (the rope stays out until the player lands); otherwise the rope has
  // dropped, the band is reset and the hint is back.
  void OnReleased(bool fullyWrapped) override;
};

}  // namespace game
