#pragma once
// Plain data shared by the physics world and the physics components: handles, setup structs with
// defaults, query results and the per-step contact and trigger events. No Bullet types here, so
// the game can include it without pulling the physics library's headers.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sky {

// Handles into a PhysicsWorld. A handle stays valid until its thing is destroyed; after that the
// generation no longer matches and every call with it is ignored (getters return defaults).
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is the null handle
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(BodyId, BodyId) = default;
};

struct ShapeId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ShapeId, ShapeId) = default;
};

struct JointId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(JointId, JointId) = default;
};

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

enum class ForceMode {
  Force,           // continuous, in newtons: scaled by the step and divided by the mass
  Acceleration,    // continuous, ignores the mass
  Impulse,         // instant change of momentum
  VelocityChange,  // instant change of velocity, ignores the mass
};

// Bit flags that stop a body from moving or turning along world axes.
enum BodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct WorldDef {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int solverIterations = 10;
  // A body whose island stays below both speeds for sleepTime seconds falls asleep and costs
  // nothing until touched, pushed, jointed or given a velocity. Chosen so that a ragdoll lying on
  // a platform sleeps about a second after it stops sliding (limbs still swaying a little keep it
  // awake); far lower thresholds kept nearly every resting ragdoll awake.
  float linearSleepThreshold = 0.5f;   // units per second
  float angularSleepThreshold = 0.8f;  // radians per second
  float sleepTime = 1.0f;              // seconds; one value for every world (Bullet's global)
  // Continuous collision sweeps a body only in steps that move it further than this (or than
  // its own inner radius, if larger): 10 units per second at 50 steps a second. Slower bodies
  // cannot cross static geometry 0.2 units thick or more (platforms are 0.8 and up), so falling
  // and sliding ragdolls skip the sweep and only thrown or flying ones pay for it. A sweep looks
  // at static solid geometry only: a thrown limb that skips through another body in one step
  // does no harm, one that falls through a platform does; bodies are left to the discrete
  // contacts, so a throw no longer sweeps against its own ragdoll's parts.
  float continuousMotion = 0.2f;
};

// A body is where the object's origin is; its centre of mass follows from its solid shapes.
struct BodyDef {
  Pose pose;
  glm::vec3 linearVelocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // radians per second
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0.0f;  // per second: v *= 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;
  uint32_t constraints = kFreezeNone;
  uint32_t layer = 0;
  uint64_t userData = 0;
};

enum class ShapeType { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

// Mesh data for convex and triangle-mesh shapes. Shapes that share one CollisionMesh share the
// built triangle tree, so instantiating a level piece many times builds it once.
struct CollisionMesh {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle; unused by convex shapes
};

struct ShapeDef {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};  // box, in world units
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule, end to end (caps included)
  int capsuleAxis = 1;          // 0 = X, 1 = Y, 2 = Z
  std::shared_ptr<const CollisionMesh> mesh;
  glm::vec3 meshScale{1.0f};
  // Relative to the body's object, or the world pose of a static shape.
  Pose local;
  bool isTrigger = false;
  bool touchable = false;  // a trigger that touch ray casts can hit
  uint32_t layer = 0;
  float friction = 0.6f;    // combined with the other side by averaging
  float bounciness = 0.0f;  // combined by averaging
  uint64_t userData = 0;
};

enum class JointMotion { Locked, Limited, Free };

// A spring towards the drive's target: force = spring * error - damper * speed, at most maxForce.
struct JointDrive {
  float spring = 0.0f;
  float damper = 0.0f;
  float maxForce = std::numeric_limits<float>::infinity();
  friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

// Joint frame: the own body's anchor with axes (axis, secondaryAxis, their cross product) in the
// own object's space. Linear and angular coordinates are those of the connected anchor relative
// to the own anchor, in that frame; targets and limits are given in the same terms.
struct JointDef {
  BodyId body;           // required
  BodyId connectedBody;  // null: the joint holds on to the world point connectedAnchor
  glm::vec3 anchor{0.0f};
  glm::vec3 connectedAnchor{0.0f};  // connected object's space, or world space without a body
  bool autoConfigureConnectedAnchor = true;  // connectedAnchor = where anchor is at creation
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
  JointMotion xMotion = JointMotion::Free;
  JointMotion yMotion = JointMotion::Free;
  JointMotion zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  float linearLimit = 0.0f;       // limited linear axes move within [-linearLimit, linearLimit]
  float lowAngularXLimit = 0.0f;  // radians
  float highAngularXLimit = 0.0f;
  float angularYLimit = 0.0f;  // symmetric, below 90 degrees
  float angularZLimit = 0.0f;
  JointDrive xDrive, yDrive, zDrive;
  JointDrive angularXDrive, angularYZDrive;
  glm::vec3 targetPosition{0.0f};
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool enableCollision = false;  // between the two joined bodies
};

// Which trigger shapes a query sees.
enum class QueryTriggers { Ignore, Collide, TouchableOnly };

struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  QueryTriggers triggers = QueryTriggers::Ignore;
};

struct ShapeHit {
  ShapeId shape;
  BodyId body;  // null for a static shape
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  uint64_t userData = 0;  // the shape's
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

// A solid contact that began this step. Normal points from shape b towards shape a; the relative
// velocity is a's minus b's at the contact point, taken before the step resolved the contact.
struct ContactBeginEvent {
  ShapeId a, b;
  BodyId bodyA, bodyB;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

// A solid contact that ended, or a trigger overlap that began or ended. For trigger pairs either
// shape may be the trigger (or both).
struct ShapePairEvent {
  ShapeId a, b;
};

}  // namespace sky
