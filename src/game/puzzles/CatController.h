#pragma once
// The cat of a cat platform: a small active ragdoll that the player ropes (it goes limp), drags
// and lets go; it comes back to life, gets up, waits and walks in a straight line to the girl,
// who pays for it; a second later the platform runs its clear test. The cat is neither an enemy
// nor a hostage: nothing it does can lose the level.

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/enemies/RagdollState.h"

namespace sky {
class Animator;
class ConfigurableJoint;
class Puppet;
}  // namespace sky

namespace game {

class DragController;
class GirlController;
class Platform;
class Player;

class CatController : public sky::Component, public IControllable {
 public:
  sky::Ref<sky::Puppet> puppet;
  RagdollState ragdollState = RagdollState::Alive;  // read only: Dead ignores touches and events
  sky::Ref<sky::GameObject> mesh;                   // the animated model (the puppet's pose)
  sky::Ref<sky::ConfigurableJoint> joint;           // drags the limp body by `muscle`
  sky::Ref<Platform> platform;
  sky::Ref<Player> player;
  sky::Ref<DragController> dragController;
  sky::Ref<sky::Transform> muscle;  // the touched body part: rope end and joint attach here
  sky::SequenceHandle makeAliveCoroutine;
  bool moveToTarget = false;  // walking to the girl
  bool stopMovement = false;  // the walk has been started once
  bool Controllable = true;   // may be grabbed; cleared when the cat gets up
  sky::Ref<GirlController> girlController;
  sky::Ref<sky::Animator> animator;  // "state": 0 idle, 1 walk

  static void Describe(sky::FieldSet<CatController>& f);

  // Grab: camera on the cat, limp, joint on the touched part, rope, drag.
  void TouchedMuscle();
  // Puppet and model leave the root and the puppet goes limp.
  void GoLimp();
  // Release: rope back, joint and drag off, the revival in 0.1 s.
  void ReleaseAndRevive();
  // The get-up moment: no more grabs, the root under the model again.
  void StandUp();
  // After getting up: the walk to the girl starts 1.5 s later (once).
  void Move();
  sky::Sequence MakeAliveSequence();
  sky::Sequence MoveSequence();
  sky::Sequence MoveToNextPlatformSequence();
  // Whether the finger holds the cat now.
  bool Held() const { return held_; }
  void SetHeld(bool held) { held_ = held; }

  // The player stands here. A cat without a girl to walk to lets the platform clear at once.
  void EnableControl() override;
  void DisableControl() override {}

  // Player and platform; names a cat level without a girl.
  void Start() override;
  // The walk to the girl; a cat fallen off the island is given up.
  void Update() override;

 private:
  // One frame of turning towards and walking to the girl.
  void Walk();
  // The body fell into the void: the girl is not paid, the platform may clear.
  void GiveUpFallen();

  bool held_ = false;
  bool done_ = false;  // arrived or given up: the clear test ran once
  float groundY_ = 0.0f;
  // The warning of a fall, written with the level: logging it in play then does not allocate.
  std::string fallenWarning_;
};

}  // namespace game
