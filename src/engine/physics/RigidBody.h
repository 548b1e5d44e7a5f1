#pragma once
// Makes its object move under physics. Dynamic bodies are moved by forces, contacts and joints
// and write their pose to the transform after every physics step; setting the transform of a
// dynamic body teleports it. Kinematic bodies follow their transform (or MovePosition) each step
// and push dynamic bodies out of the way. The colliders on the object and its children (down to
// the next RigidBody) are its shape. Velocities are world units (radians) per second.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ResetOnCopy.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;
class PhysicsSystem;

enum class RigidbodyInterpolation { None, Interpolate };

class RigidBody : public Component {
 public:
  // Scene fields. Writing them directly is picked up at the next physics step; the setters
  // below apply at once.
  float mass = 1.0f;
  float drag = 0.0f;  // per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Interpolate: the drawn transform moves smoothly between physics steps (one step behind).
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  uint32_t constraints = kFreezeNone;  // BodyConstraints flags
  // Sweeps fast bodies so that they cannot pass through thin geometry in one step.
  bool continuous = true;
  // Below both speeds (units and radians per second) long enough, the body and everything
  // touching or jointed to it fall asleep and cost nothing; 0 takes the world's.
  float sleepSpeed = 0.0f;
  float sleepAngularSpeed = 0.0f;

  static void Describe(FieldSet<RigidBody>& f);
  // A copy starts without a body: an instance pool may rebuild it in place.
  static constexpr bool kPoolable = true;

  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 w);
  // The body's pose after the last step (the transform may show an interpolated one).
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 worldCenterOfMass() const;
  glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

  // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  void SetMass(float mass);
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool use);
  void SetDrag(float drag);
  void SetAngularDrag(float angularDrag);
  void SetConstraints(uint32_t constraints);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The world body; null while not live. Creates pending physics objects first.
  BodyId bodyId() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsSystem;
  struct Applied {
    float mass = 0, drag = 0, angularDrag = 0, sleepSpeed = 0, sleepAngularSpeed = 0;
    bool useGravity = true, isKinematic = false, continuous = true;
    uint32_t constraints = 0;
    int layer = 0;
  };
  struct Runtime {
    BodyId body;
    Applied applied;
    Pose lastWritten;                   // the transform's world pose as physics last left it
    uint64_t writtenAt = ~uint64_t{0};  // the transform's changedAt() then
    int depth = 0;                      // in the transform hierarchy; parents are written first
    bool registered = false;
    uint32_t madeInFlush = 0;  // the system's flush that made the body (0: none yet)
  };
  PhysicsSystem* System() const;
  ResetOnCopy<Runtime> rt_;
};

}  // namespace sky
