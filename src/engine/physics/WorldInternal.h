#pragma once
// Private to the physics world's .cpp files: the Bullet objects and the records behind the
// handles. Bullet collision objects carry the record index in their user index and the record
// kind in user index 2, never a pointer to a record, so nothing Bullet holds can dangle.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {

inline btVector3 ToBt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
  return Pose{ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

// Broadphase groups. Pairs are chosen by the world's own filter, which ignores groups; only
// Bullet's continuous-collision sweep reads them: a fast body sweeps against static solid
// geometry alone (what it could pass through), never against other bodies or triggers.
inline constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
inline constexpr int kSweepTargets = kStaticGroup;

// What a Bullet collision object stands for.
enum ObjectKind : int {
  kBodyObject = 1,     // a body's rigid body (its solid shapes)
  kStaticObject = 2,   // one static solid shape
  kTriggerObject = 3,  // one trigger shape, static or riding on a body
};

// A triangle tree built once per CollisionMesh and shared by every shape that uses it.
struct BuiltMesh {
  std::shared_ptr<const CollisionMesh> data;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::vector<int> indices;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
};

// List slots a body's record holds before they grow: a ragdoll bone has its parent's and its
// children's joints, and a grab's hook; most bodies have a shape or a few.
inline constexpr size_t kJointRoom = 8;
inline constexpr size_t kSolidShapeRoom = 8;
inline constexpr size_t kTriggerShapeRoom = 4;
// Records one destroy walks (a body's shapes, the joints that hold it).
inline constexpr size_t kDestroyScratchRoom = 64;

struct BodyRecord {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;           // only with more than one solid shape
  btTransform comOffset = btTransform::getIdentity();  // object frame -> centre-of-mass frame
  std::vector<uint32_t> solidShapes;                   // in compound child order
  std::vector<uint32_t> triggerShapes;
  std::vector<uint32_t> joints;  // joints whose own or connected body this is
  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float dampedDt = 0.0f;  // the step the Bullet damping below was computed for (0: recompute)
  uint32_t constraints = 0;
  uint32_t layer = 0;
  uint64_t userData = 0;
  bool autoContinuous = true;
  Pose previous, current;
  bool hasKinematicTarget = false;
  bool rebuildBatched = false;                               // a shape batch rebuilds it at its end
  btTransform kinematicTarget = btTransform::getIdentity();  // centre-of-mass frame
  btVector3 stepLinear{0, 0, 0}, stepAngular{0, 0, 0}, stepCom{0, 0, 0};  // before the step
};

struct ShapeRecord {
  uint32_t generation = 0;
  bool alive = false;
  ShapeDef def;
  uint32_t body = UINT32_MAX;  // record index of the owning body, or none
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<BuiltMesh> mesh;
  std::unique_ptr<btCollisionObject> object;  // static and trigger shapes only
};

// The Bullet joint a setup needs: plain hinge and cone joints (much cheaper to solve) for
// undriven limbs with locked linear axes, the six-axis spring joint for everything else.
enum class JointKind { Spring, Hinge, Cone };

struct JointRecord {
  uint32_t generation = 0;
  bool alive = false;
  JointDef def;
  JointKind kind = JointKind::Spring;
  std::unique_ptr<btTypedConstraint> constraint;
  btGeneric6DofSpring2Constraint* spring = nullptr;  // the constraint, for the Spring kind
  bool clampsForce = false;                          // some drive has a finite maxForce
  float stiffness[6] = {};                           // per axis, after the stability cap
  float damping[6] = {};
  // Solver passes over this joint's rows in a step; 0 takes the world's. Kept across rebuilds.
  int solverIterations = 0;
};

struct PhysicsWorld::Impl {
  explicit Impl(const WorldDef& def);
  ~Impl();

  // Bullet objects, in construction order (destroyed in reverse).
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  btRigidBody worldAnchor{0.0f, nullptr, nullptr};  // the fixed end of world-anchored joints

  WorldDef def;
  float stepDt = 0.02f;  // drive stiffness caps depend on it
  LayerMatrix layers;
  bool layersChanged = false;

  std::vector<BodyRecord> bodies;
  std::vector<ShapeRecord> shapes;
  std::vector<JointRecord> joints;
  std::vector<uint32_t> freeBodies, freeShapes, freeJoints;
  bool batchingShapes = false;
  std::vector<uint32_t> batchedBodies;  // rebuilt at EndShapeBatch
  struct LeftShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<BuiltMesh> mesh;
  };
  std::vector<LeftShape> batchedShapes;  // destroyed in a batch, still in a body's compound
  // The record lists a destroy walks while it edits them, copied here (no copy per destroy).
  std::vector<uint32_t> detaching, owned;
  int bodyCount = 0, shapeCount = 0, jointCount = 0;
  std::map<const CollisionMesh*, std::weak_ptr<BuiltMesh>> meshCache;

  ContactTracker tracker;
  std::vector<ContactBeginEvent> contactBegins;
  std::vector<ShapePairEvent> contactEnds, triggerBegins, triggerEnds;
  std::vector<TrackedPair> began, ended;
  std::vector<BodyId> awake;  // of the last step; room for every record

  BodyRecord* Body(BodyId id);
  const BodyRecord* Body(BodyId id) const;
  ShapeRecord* Shape(ShapeId id);
  const ShapeRecord* Shape(ShapeId id) const;
  JointRecord* Joint(JointId id);
  const JointRecord* Joint(JointId id) const;
  BodyId BodyHandle(uint32_t index) const { return BodyId{index, bodies[index].generation}; }
  ShapeId ShapeHandle(uint32_t index) const { return ShapeId{index, shapes[index].generation}; }
  JointId JointHandle(uint32_t index) const { return JointId{index, joints[index].generation}; }

  // Which shape of a collision object a contact or query hit; child is Bullet's child index.
  ShapeId ShapeOf(const btCollisionObject* object, int child) const;
  // The layer used for broadphase filtering of a collision object.
  uint32_t LayerOf(const btCollisionObject* object) const;

  // Bodies.
  void RebuildBodyShape(uint32_t body);
  // Out of the Bullet world, if in it.
  void TakeOut(BodyRecord& b);
  // RebuildBodyShape now, or at the end of the open shape batch.
  void RebuildOrBatch(uint32_t body);
  void ApplyMassProperties(BodyRecord& b);
  void ApplyContinuous(BodyRecord& b);
  void ReAddBody(BodyRecord& b);
  void SyncTriggers(const BodyRecord& b);
  btTransform ObjectTransform(const BodyRecord& b) const;
  void CapturePoses(BodyRecord& b, bool resetPrevious);

  // Shapes.
  std::unique_ptr<btCollisionShape> BuildShape(ShapeRecord& s, bool onBody);
  void AddShapeObject(uint32_t shape);
  void RemoveShapeObject(ShapeRecord& s);
  void DestroyShapeRecord(uint32_t shape, bool rebuildBody);

  // Joints.
  void BuildJoint(uint32_t joint, bool autoAnchor);
  void ApplyJointSettings(JointRecord& j);
  void ClampDriveForces(JointRecord& j);
  void ReleaseJoint(JointRecord& j);
  void DetachJointsFrom(uint32_t body);
  void RefreshJointsOf(uint32_t body);

  // Step.
  void BeginKinematicMoves();
  void FinishKinematicMoves();
  void RefreshProxies();
  void CollectEvents();
  // Every contact point of the object is of one shape (not a body of several).
  bool OneShapeEach(const btCollisionObject* object) const;
  void AddSample(const btCollisionObject* o0, const btCollisionObject* o1,
                 const btManifoldPoint& point, bool trigger);
};

// Mass-like volume of a shape, for distributing a body's mass over its shapes.
float ShapeVolume(const ShapeRecord& s);
// Smallest half-size of a shape: the radius of the sphere that fits inside it.
float ShapeInnerRadius(const ShapeRecord& s);

}  // namespace sky
