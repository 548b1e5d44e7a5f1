#pragma once
// The body of a hanging hostage: roped and slid sideways under its turbo with the landing guide
// on; let go once wrapped, it drops. Landing on the stand and coming to rest saves it; sliding off
// the stand makes it fall again; the death zone below the platform loses the level.

#include <cstdint>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Animator;
class ConfigurableJoint;
class RigidBody;
}  // namespace sky

namespace game {

class DragController;
class Hostage;
class Platform;
class Player;
class Projection;
class RopeWrapper;

class HostageController : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<sky::GameObject> joint;  // holds the configurable joint the body hangs by
  sky::AssetRef<sky::Prefab> centerGlowParticle;
  sky::Ref<Platform> platform;
  sky::Ref<DragController> dragController;
  sky::Ref<Player> player;
  sky::Ref<sky::Transform> parent;  // the hostage root, recorded on creation
  sky::Ref<sky::RigidBody> rigidbody;
  uint32_t standLayer = ~0u;  // ground for the landing test
  bool controllable = true;
  sky::Ref<Hostage> hostage;
  float distToGround = 0.5f;
  bool mouseUp = false;
  sky::SequenceHandle standCoroutine;
  sky::Ref<Projection> projection;
  sky::Ref<sky::Animator> animator;  // the body's "state"

  static void Describe(sky::FieldSet<HostageController>& f);

  // Hanging: joint shown, body dynamic, may be grabbed.
  void EnableControl();
  // No longer grabbable.
  void DisableControl();
  // A short ray down (half the body's height plus 0.3) hits the stand layer.
  bool IsGrounded() const;
  // The landing check after a drop: grounded, then at rest means saved.
  sky::Sequence CheckStandSequence();
  // After leaving the stand: the first moment off the ground ends the landing check.
  sky::Sequence CheckFallingSequence();

  // Body, guide, hostage, parent, player, platform and the body's half height.
  void Awake() override;
  void Start() override;
  // Play, hanging and grabbable, with the level's player known.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Guide on before the rope flies; then slid sideways by the platform's drag controller.
  void OnGrabbing() override;
  void OnGrabbed() override;
  // Dropped when wrapped, else it keeps hanging, grabbable again.
  void OnReleased(bool fullyWrapped) override;
  // The death zone loses the level.
  void OnTriggerEnter(sky::Collider& other) override;
  // Leaving the stand after a drop.
  void OnTriggerExit(sky::Collider& other) override;

 private:
  sky::ConfigurableJoint* Joint() const;
  void SetState(int state);
};

}  // namespace game
