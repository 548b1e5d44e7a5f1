#pragma once
// The active ragdoll: capsule body parts, each its own scene object with a Collider and a
// RigidBody, joined to its parent part by a limited ConfigurableJoint. State Alive: the parts
// follow the animated pose (the `target` hierarchy, bones found by name); after a knock they
// tumble under real physics, come to rest, blend back to a standing pose where they lie and
// raise a get-up event (on the back or on the front). State Dead: limp, and never gets up until
// the state is set back to Alive.
//
// The parts are built from `description` before the first frame, unless the puppet's object
// already has child objects with RigidBodies (a prefab that spells its parts out): those are
// taken as they are, bone = object name, parent = the joint's connected body.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/ResetOnCopy.h"
#include "engine/puppet/PropSlot.h"
#include "engine/puppet/PuppetDescription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"

namespace sky {

template <class T>
class FieldSet;
template <class E>
struct EnumNames;
class Collider;
class ConfigurableJoint;
class GameObject;
class RigidBody;
class Transform;

// Written by the game; the numbers match the game's own ragdoll state.
enum class PuppetState { Alive = 0, Dead = 1 };

template <>
struct EnumNames<PuppetState> {
  static constexpr const char* names[] = {"Alive", "Dead"};
};

// What an Alive puppet is doing. A Dead puppet is always Limp.
enum class PuppetMode { Following, Tumbling, GettingUp, Limp };

enum class GetUpSide { Back, Front };

struct PuppetBody {
  std::string bone;
  Ref<GameObject> object;
  Ref<RigidBody> rigidbody;
  Ref<Collider> collider;
  Ref<ConfigurableJoint> joint;  // to the parent part; empty on the root part
  int parent = -1;               // index into the body list
  Ref<Transform> target;         // the pose bone it follows; empty if the pose lacks it
  // Where it sits on its parent part in the built pose (parent space); a part whose bone the
  // pose lacks keeps this.
  glm::vec3 restPosition{0.0f};
  glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The joint's own anchor as it sat on the parent part in the built pose (parent space): where
  // the two sides of the joint meet.
  glm::vec3 restAnchor{0.0f};
};

class Puppet : public Component {
 public:
  // --- Scene fields ----------------------------------------------------------------------------
  PuppetDescription description;
  // Root of the animated pose. Empty: a plain pose hierarchy in the standing pose is made beside
  // the puppet (a sibling named "<name> Pose").
  Ref<Transform> target;
  PuppetState state = PuppetState::Alive;
  // 1: the parts are kinematic and sit exactly on the pose while standing. Below 1 they are
  // dynamic and pulled towards the pose by that share of the way each step.
  float pinWeight = 1.0f;
  // Strength of the joint muscles that hold the pose's shape while Alive and tumbling (0 = limp).
  float muscleWeight = 1.0f;
  float muscleSpring = 60.0f;  // 1/s^2: angular acceleration per radian of error at weight 1
  float muscleDamper = 12.0f;  // 1/s
  // Solver passes over the joints of a carried body (SetCarried) in each physics step; the
  // world's count is 10.
  int carriedSolverIterations = 20;
  // At rest: every part slower than restSpeed and the hips and spine turning slower than
  // restAngularSpeed, for restTime seconds (after minTumbleTime). Limbs may still sway a little.
  float restSpeed = 0.3f;         // units per second
  float restAngularSpeed = 1.0f;  // radians per second
  float restTime = 0.4f;
  float minTumbleTime = 0.3f;
  // Rest also needs ground under the hips within this distance (x description scale), so that a
  // body hanging still from a drag handle never gets up in the air.
  float groundProbe = 0.6f;
  uint32_t groundMask = ~(1u << 2);  // every layer but "Ignore Raycast"
  float getUpTime = 0.6f;            // blend from lying to standing
  // Sleep speeds of the built parts (units and radians per second): a limp body whose parts all
  // stay below them for the world's sleep time stops costing anything until it is touched.
  // Limbs of a body at rest still sway at a fair speed, so these are well above the world's.
  float sleepSpeed = 1.6f;
  float sleepAngularSpeed = 2.5f;
  // Handlers called (SendMessage) on the puppet's object, the pose root and `eventReceiver` at
  // the moment the puppet is up again.
  std::string getUpBackMessage = "OnGetUpBack";
  std::string getUpFrontMessage = "OnGetUpFront";
  Ref<GameObject> eventReceiver;
  std::string bodyTag;  // tag of the built parts; empty keeps the puppet object's tag

  static void Describe(FieldSet<Puppet>& f);

  // --- State -----------------------------------------------------------------------------------

  // Dead: limp at once, the recovery stops. Alive after Dead: the parts tumble on from where they
  // are, with muscles, and recover by themselves.
  void SetState(PuppetState newState);
  PuppetMode mode() const { return rt_->mode; }
  // Unpins a following puppet: the parts go dynamic with this velocity added and it recovers by
  // itself. On a tumbling or dead puppet only the velocity is added.
  void Knock(glm::vec3 velocity = glm::vec3(0.0f));
  void SetPinWeight(float weight) { pinWeight = weight; }
  void SetMuscleWeight(float weight) { muscleWeight = weight; }
  // Carried: the body hangs on a drag handle or flies from a throw, and every joint of it gets
  // carriedSolverIterations solver passes a step; not carried, the world's count. The world's
  // holds a body that lies or tumbles; one swung at the handle's speed and acceleration opens
  // its joints by centimetres more. The cost is this body's joint rows only.
  void SetCarried(bool carried);

  // Raised once per recovery, at the moment the puppet stands again.
  Signal<>& onGetUpBack() { return rt_->onGetUpBack; }
  Signal<>& onGetUpFront() { return rt_->onGetUpFront; }
  // Back or front as the puppet lies now: the spine's forward facing up means on the back.
  GetUpSide LyingSide() const;

  // --- Parts -----------------------------------------------------------------------------------

  const std::vector<PuppetBody>& bodies() const { return rt_->bodies; }
  const PuppetBody* FindBody(std::string_view bone) const;
  GameObject* spine() const;
  GameObject* hips() const;
  PropSlot* propSlot() const { return rt_->propSlot.get(); }
  // What the rest test reads: the fastest part's speed and the faster turn of hips and spine.
  void MaxSpeeds(float* linear, float* angular) const;
  // Something other than the puppet's own parts lies within groundProbe below the hips.
  bool IsGrounded() const;
  // How far apart the two sides of the puppet's most opened joint are: the largest distance
  // between a part's anchor and its parent part's connected anchor, in metres, from the drawn
  // transforms (`drawn`) or from the bodies' poses after the last physics step. O(parts).
  // `bone`, when given, gets the part whose joint that is (unchanged when no joint opened).
  float LargestJointGap(bool drawn, std::string_view* bone = nullptr) const;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  struct Runtime {
    std::vector<PuppetBody> bodies;
    int spine = -1;
    int hips = -1;
    Ref<PropSlot> propSlot;
    PuppetMode mode = PuppetMode::Following;
    SequenceHandle recovery;
    Signal<> onGetUpBack, onGetUpFront;
    bool built = false;
    // Scratch kept across steps so the ground probe and the get-up placement stay off the heap;
    // sized to the parts once they are built.
    mutable std::vector<RaycastHit> groundHits;
    std::vector<std::pair<glm::vec3, glm::quat>> partPoses;
    std::vector<std::pair<glm::vec3, glm::quat>> getUpFrom;  // each part's pose as it lay
  };

  // PuppetBuild.cpp
  void Build();
  bool AdoptChildren();
  void BuildFromDescription();
  void MakeDefaultTarget();
  void BindTargets();
  void CaptureRest();
  void AddPropSlot();

  // Puppet.cpp
  void SetKinematic(bool kinematic);
  // World pose the part is to take: its pose bone, or its rest place on its parent's.
  void TargetPose(int index, glm::vec3* position, glm::quat* rotation) const;
  void FollowTarget(float dt);
  void DriveMuscles(float dt);
  void EnterTumbling();
  Sequence Recover();
  void PlaceForGetUp(GetUpSide side);
  void FinishGetUp(GetUpSide side);

  ResetOnCopy<Runtime> rt_;
};

// Registers Puppet and PropSlot for prefabs (idempotent).
void RegisterPuppetComponents();

}  // namespace sky
