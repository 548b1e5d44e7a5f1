#pragma once
// A six-axis joint from its object's RigidBody to a connected RigidBody, or to a fixed world
// point when there is none. Each axis is locked, limited or free; spring drives pull towards a
// target position and rotation. The connected body can be set and cleared at run time: a grabbed
// body hangs from a handle by connecting it to the handle's joint, and drops when cleared.
//
// The joint frame is the anchor with axes (axis, secondaryAxis, their cross product) in the
// object's space. Positions and rotations of the joint are those of the connected anchor
// relative to the own anchor in that frame: a target position of (0, -1, 0) holds the connected
// body's anchor one unit below the own anchor. Angles are degrees.

#include <cstring>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ResetOnCopy.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;
class RigidBody;
class PhysicsSystem;

// A drive on one axis: force = positionSpring * error - positionDamper * speed, capped.
struct JointDriveSettings {
  float positionSpring = 0.0f;
  float positionDamper = 0.0f;
  float maximumForce = std::numeric_limits<float>::infinity();
  static void Describe(FieldSet<JointDriveSettings>& f);
  bool operator==(const JointDriveSettings&) const = default;
};

class ConfigurableJoint : public Component {
 public:
  // Scene fields. Changes are picked up at the next physics step.
  Ref<RigidBody> connectedBody;
  glm::vec3 anchor{0.0f};           // own object's local space
  glm::vec3 connectedAnchor{0.0f};  // connected object's local space, or world without a body
  bool autoConfigureConnectedAnchor = true;  // on connecting: connectedAnchor = where anchor is
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
  JointMotion xMotion = JointMotion::Free;
  JointMotion yMotion = JointMotion::Free;
  JointMotion zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  float linearLimit = 0.0f;
  float lowAngularXLimit = 0.0f;
  float highAngularXLimit = 0.0f;
  float angularYLimit = 0.0f;  // below 90
  float angularZLimit = 0.0f;
  JointDriveSettings xDrive, yDrive, zDrive, angularXDrive, angularYZDrive;
  glm::vec3 targetPosition{0.0f};
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool enableCollision = false;

  static void Describe(FieldSet<ConfigurableJoint>& f);
  // A copy starts without a joint: an instance pool may rebuild it in place.
  static constexpr bool kPoolable = true;

  // Connects to another body (null: the world) at once, re-anchoring where the bodies are now.
  void SetConnectedBody(RigidBody* body);
  // Solver passes over this joint in each physics step; 0 (the default) takes the world's. Kept
  // while the object lives, through rebuilds and re-connections; a copy starts at 0.
  void SetSolverIterations(int iterations);
  int solverIterations() const { return rt_->solverIterations; }
  // World position the joint pulls the own anchor to (the connected anchor).
  glm::vec3 connectedAnchorWorld() const;
  // The world joint; null while not live or without a RigidBody on the object.
  JointId jointId() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  struct Runtime {
    JointId joint;
    BodyId ownBody;         // the body it was built on
    Ref<RigidBody> own;     // its component, so that a step needs no component search
    ObjectId connectedRef;  // the connected body it was built with
    JointDef built;         // settings it was built from (bodies and anchors aside)
    // The plain fields as last compared: while they stay the same (and the object's scale,
    // checked when its transform changed), a step skips rebuilding the settings to compare.
    // Laid out without padding and compared as bytes (a few instructions a joint).
    struct Inputs {
      glm::vec3 anchor{0.0f}, connectedAnchor{0.0f}, axis{0.0f}, secondaryAxis{0.0f};
      glm::vec3 targetPosition{0.0f};
      glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
      JointMotion motions[6] = {};
      float limits[5] = {};
      JointDriveSettings drives[5];
      uint32_t flags = 0;  // 1: autoConfigureConnectedAnchor, 2: enableCollision
      bool operator==(const Inputs& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    };
    static_assert(sizeof(Inputs) == 5 * 12 + 16 + 6 * 4 + 5 * 4 + 5 * 12 + 4, "Inputs has padding");
    Inputs inputs;
    glm::vec3 scale{0.0f};
    uint64_t scaleAt = ~uint64_t{0};  // the transform's changedAt() when the scale was read
    bool registered = false;
    bool reported = false;  // a missing RigidBody was logged
    int solverIterations = 0;
  };
  ResetOnCopy<Runtime> rt_;
};

}  // namespace sky
