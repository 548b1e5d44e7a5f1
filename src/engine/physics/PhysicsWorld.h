#pragma once
// The Bullet side of physics: a discrete dynamics world of bodies, shapes and joints addressed by
// generation-checked handles. Knows nothing of scene objects; the physics components sit on top
// of it. Stepped at the fixed step; every step diffs contacts and trigger overlaps into events.
// Single-threaded: every call comes from the main thread.

#include <memory>
#include <span>
#include <vector>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace sky {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- World --------------------------------------------------------------------------------

  // Advances by dt (the fixed step) and refreshes the step's events. No-op for dt <= 0.
  void Step(float dt);
  void SetGravity(glm::vec3 gravity);
  glm::vec3 Gravity() const;
  // Symmetric; pairs already touching across a newly ignored pair of layers end next step.
  void SetLayerCollision(uint32_t a, uint32_t b, bool collide);
  const LayerMatrix& Layers() const;
  int BodyCount() const;
  int ShapeCount() const;
  int JointCount() const;
  // Room for this many bodies, shapes and joints at once (live ones included), with each body's
  // shape and joint lists, so that making and destroying them in play allocates nothing as long
  // as the counts stay within it. Never shrinks; handles come out in the order they would have
  // without it. O(records).
  void Reserve(int bodies, int shapes, int joints);

  // --- Events of the last step (valid until the next Step) --------------------------------

  std::span<const ContactBeginEvent> ContactBegins() const;
  std::span<const ShapePairEvent> ContactEnds() const;
  std::span<const ShapePairEvent> TriggerBegins() const;
  std::span<const ShapePairEvent> TriggerEnds() const;
  // The bodies awake in the last step (kinematic ones included), in record order: the only ones
  // whose poses it changed. Bodies destroyed since are in it with stale handles.
  std::span<const BodyId> AwakeBodies() const;

  // --- Bodies --------------------------------------------------------------------------------

  BodyId CreateBody(const BodyDef& def);
  // Destroys the body's shapes and the joints that hold it; joints of other bodies connected to
  // it hold on to the world where the anchor was. Its pairs end without events.
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;

  // Pose of the body's object (not of the centre of mass) after the last step.
  Pose GetPose(BodyId id) const;
  // Between the pose before and after the last step; alpha in [0, 1]. For smooth drawing.
  Pose GetInterpolatedPose(BodyId id, float alpha) const;
  // Teleports: no velocity is derived from the jump. Wakes the body.
  void SetPose(BodyId id, const Pose& pose);
  // Kinematic bodies: the pose to be at after the next step; the step derives the velocity that
  // pushes dynamic bodies. Dynamic bodies: same as SetPose.
  void MoveKinematic(BodyId id, const Pose& pose);
  glm::vec3 GetCenterOfMass(BodyId id) const;  // world space

  // Velocities and forces: O(1) and wake the body. Kinematic bodies ignore them (their
  // velocity comes from their moves).
  glm::vec3 GetLinearVelocity(BodyId id) const;
  void SetLinearVelocity(BodyId id, glm::vec3 v);
  glm::vec3 GetAngularVelocity(BodyId id) const;  // radians per second, world axes
  void SetAngularVelocity(BodyId id, glm::vec3 w);
  // Velocity of a world point moving with the body.
  glm::vec3 GetPointVelocity(BodyId id, glm::vec3 worldPoint) const;

  // Continuous modes act during the next step only; instant modes change the velocity now.
  void AddForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);

  // Mass and kinematic changes rebuild the body's compound and re-add it: O(shapes), so not
  // for every step. The other settings are O(1).
  float GetMass(BodyId id) const;
  void SetMass(BodyId id, float mass);
  bool IsKinematic(BodyId id) const;
  void SetKinematic(BodyId id, bool kinematic);
  bool UsesGravity(BodyId id) const;
  void SetUseGravity(BodyId id, bool use);
  void SetDrag(BodyId id, float drag, float angularDrag);
  uint32_t GetConstraints(BodyId id) const;
  void SetConstraints(BodyId id, uint32_t constraints);
  // The layer the body's solid shapes pair by (its shapes' own layers filter queries).
  uint32_t GetBodyLayer(BodyId id) const;
  void SetBodyLayer(BodyId id, uint32_t layer);
  uint64_t GetBodyUserData(BodyId id) const;

  // A body at rest for WorldDef::sleepTime sleeps (costs nothing) until touched, pushed or woken.
  bool IsSleeping(BodyId id) const;
  void WakeUp(BodyId id);
  void Sleep(BodyId id);
  // Speeds below which this body counts as at rest; 0 (or less) takes the world's.
  void SetSleepThresholds(BodyId id, float linear, float angular);
  // Continuous collision (a swept sphere) for bodies that may cross their own size in a step.
  // Set automatically from the body's smallest shape; radius 0 switches it off.
  void SetContinuous(BodyId id, float sweptRadius, float motionThreshold);
  // Back to the automatic sweep (from the smallest shape).
  void ResetContinuous(BodyId id);
  float GetSweptRadius(BodyId id) const;

  // --- Shapes --------------------------------------------------------------------------------

  // A shape on a body (part of the body's compound) or, with a null body, a static shape.
  ShapeId CreateShape(BodyId body, const ShapeDef& def);
  // Its pairs end without events. On a body, the body's mass properties are rebuilt.
  void DestroyShape(ShapeId id);
  // Bodies made, and solid shapes made on or destroyed from bodies, between these rebuild each
  // body once, at the end, instead of once per shape (a rebuild takes the body out of the world and
  // puts it back: a search of the moving bodies and a broadphase insert), and not at all when the
  // body is destroyed first (a scene unload). Until the end those bodies keep their old mass and
  // compound (destroyed shapes stay alive in it): step and query after EndShapeBatch. Opening
  // an open batch does nothing.
  void BeginShapeBatch();
  void EndShapeBatch();
  bool IsValid(ShapeId id) const;
  BodyId GetShapeBody(ShapeId id) const;
  uint64_t GetShapeUserData(ShapeId id) const;
  bool IsTrigger(ShapeId id) const;
  bool IsTouchable(ShapeId id) const;
  uint32_t GetShapeLayer(ShapeId id) const;
  void SetShapeLayer(ShapeId id, uint32_t layer);
  // Applies to contact points made from now on.
  void SetShapeMaterial(ShapeId id, float friction, float bounciness);
  // Pose relative to the body's object (the world pose of a static shape). Moving a body's
  // solid shape rebuilds the body's compound; moving a static shape wakes what rests on it
  // (O(bodies)).
  Pose GetShapeLocalPose(ShapeId id) const;
  void SetShapeLocalPose(ShapeId id, const Pose& local);
  // World-space bounding box of the shape where it is now.
  Bounds GetShapeBounds(ShapeId id) const;
  const ShapeDef* GetShapeDef(ShapeId id) const;

  // --- Joints --------------------------------------------------------------------------------

  // Anchored where the bodies are now; wakes both.
  JointId CreateJoint(const JointDef& def);
  void DestroyJoint(JointId id);
  bool IsValid(JointId id) const;
  const JointDef* GetJointDef(JointId id) const;
  // Rebuilds the joint from a new setup (re-anchoring if autoConfigureConnectedAnchor is set).
  void SetJointDef(JointId id, const JointDef& def);
  // Re-binds to another body, or to the world with a null body; anchors auto-configure.
  void SetJointConnectedBody(JointId id, BodyId connected);
  // Drive targets, O(1), for moving them every step.
  void SetJointTargetPosition(JointId id, glm::vec3 target);
  void SetJointTargetRotation(JointId id, glm::quat target);
  // Solver passes over this joint in each step (0: the world's count). A chain that carries much
  // more than its lightest link (a body hung by a hand) needs more than the world's to stay shut;
  // the extra passes cost only this joint's rows, contacts keep the world's count.
  void SetJointSolverIterations(JointId id, int iterations);
  // World position of the connected anchor (where the joint pulls the own anchor towards).
  glm::vec3 GetJointConnectedAnchorWorld(JointId id) const;

  // --- Queries -------------------------------------------------------------------------------

  // Nearest hit along the ray within maxDistance; direction need not be unit length.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, const QueryFilter& filter,
               ShapeHit* hit) const;
  // Every hit along the ray, nearest first.
  std::vector<ShapeHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                   const QueryFilter& filter) const;
  // The same into a kept list (cleared first): no heap once its capacity covers the hits.
  void RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                  const QueryFilter& filter, std::vector<ShapeHit>* hits) const;
  // Nearest shape a sphere of this radius sweeps into. Shapes already overlapping the start
  // are not reported.
  bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                  const QueryFilter& filter, ShapeHit* hit) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
