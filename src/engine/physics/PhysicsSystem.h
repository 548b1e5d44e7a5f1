#pragma once
// Physics as an engine system of the scene: owns the PhysicsWorld, keeps it in step with the
// RigidBody, Collider and ConfigurableJoint components, steps it at the fixed step, writes body
// poses back to transforms and turns the world's contact and trigger events into the
// components' OnCollisionEnter / OnCollisionExit / OnTriggerEnter / OnTriggerExit. It also
// answers the touch dispatch: which object is under a screen point, through a camera it is given.
//
// A collider that leaves the world (destroyed, disabled, deactivated) ends its overlaps silently:
// neither it nor the other side gets an exit event, as on the phone engine the game was made for.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace sky {

class RigidBody;
class Collider;
class ConfigurableJoint;

// Registers RigidBody, Collider and ConfigurableJoint for prefabs (idempotent).
void RegisterPhysicsComponents();

// The camera a touch is ray-cast through: GL-style clip space (depth -1..1), and the viewport in
// pixels with the origin top-left and y down.
struct TouchCamera {
  glm::mat4 viewProjection{1.0f};
  glm::ivec2 viewport{540, 960};
};

// Origin (on the near plane) and unit direction of the ray through a screen pixel.
void ScreenPointRay(const TouchCamera& camera, glm::vec2 pixel, glm::vec3* origin,
                    glm::vec3* direction);

class PhysicsSystem : public SceneSystem {
 public:
  static constexpr int kTouchPriority = 100;  // after the UI
  static constexpr float kTouchDistance = 1000.0f;

  explicit PhysicsSystem(Scene& scene, const WorldDef& def = {});
  ~PhysicsSystem() override;

  // The scene's physics system, added on first use (the app adds it at start-up, so that no
  // system is added while the scene is running the others).
  static PhysicsSystem& Of(Scene& scene);
  // The current scene's; null without a current scene or before any physics was used.
  static PhysicsSystem* Current();

  PhysicsWorld& world() { return world_; }
  // The world's hits of a scene-level ray cast before they become components; reserved in the
  // constructor and kept, so warm casts stay off the heap. Only one cast uses it at a time.
  std::vector<ShapeHit>& rayHits() { return rayHits_; }
  // Creates and re-attaches the bodies, shapes and joints of components that changed since the
  // last step. Runs before every step and query; cheap when nothing is pending.
  void Flush();
  // Flush, then moves the world to where the transforms are now, so a query sees what the game
  // just placed. Kinematic bodies moved by their transform are seen there only after the step.
  void PrepareQuery();
  // Room in the world and in the registration lists for every RigidBody, Collider and
  // ConfigurableJoint of the scene at once, inactive ones included (bodies parked for later),
  // plus `spare` of each for objects made in play: turning those on and off then allocates
  // nothing. O(objects); for level loads.
  void ReserveForScene(int spare);

  // What the touch dispatch asks for: the collider object under a screen point (the nearest
  // solid, or touchable trigger, hit along the camera ray), or empty.
  Ref<GameObject> PickObject(glm::vec2 screenPoint);
  // Gives the touch ray-cast its camera (for example the render's main camera); returning
  // nothing means no touch reaches the world.
  void SetTouchCamera(std::function<std::optional<TouchCamera>()> camera);

  Collider* ColliderOf(ShapeId shape) const;
  RigidBody* BodyOf(BodyId body) const;

  void OnFixedStep(float dt) override;
  void OnBeforeUpdate() override;

  // Component registration (from their OnEnable / OnDisable / parent changes).
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(ConfigurableJoint& joint);
  void Remove(ConfigurableJoint& joint);
  void HierarchyChanged() { hierarchyDirty_ = true; }
  // After the joint's connection changed: its auto-configured connected anchor, back in its field.
  void ReadBackAnchor(ConfigurableJoint& joint);
  // Puts the body where its transform is, with no velocity from the jump (before anchoring).
  void Teleport(RigidBody& body);

 private:
  void CreateBody(RigidBody& body);
  void BuildCollider(Collider& collider);
  void DropCollider(Collider& collider);
  void BuildJoint(ConfigurableJoint& joint);
  void DropJoint(ConfigurableJoint& joint);
  void ReattachColliders();
  void SyncBodies();
  void SyncBodyPoses();
  void SyncColliders();
  static Collider::Runtime::Inputs InputsOf(const Collider& collider);
  static ConfigurableJoint::Runtime::Inputs InputsOf(const ConfigurableJoint& joint);
  bool SyncColliderSetup(Collider& collider);
  void SyncColliderPoses();
  void SyncColliderFields();
  bool SyncColliderPose(Collider& collider);
  void SyncJoints();
  bool SyncJointConnection(ConfigurableJoint& joint, RigidBody& own);
  bool JointInputsChanged(ConfigurableJoint& joint);
  void NoteJointInputs(ConfigurableJoint& joint);
  void SyncJointSettings(ConfigurableJoint& joint);
  void WriteBack();
  void CollectAwake();
  void Dispatch();
  struct DispatchLists;
  void DeliverEvents(DispatchLists& lists);
  void SortBodies();

  Scene& scene_;
  PhysicsWorld world_;
  int touchToken_ = 0;
  std::function<std::optional<TouchCamera>()> touchCamera_;
  bool warnedNoCamera_ = false;

  std::vector<Ref<RigidBody>> bodies_;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<ConfigurableJoint>> joints_;
  // World handle index -> component, for events and hits.
  std::vector<Ref<Collider>> shapeOwners_;
  std::vector<Ref<RigidBody>> bodyOwners_;
  // The event lists a dispatch copies out of the world, kept for their capacity. A handler that
  // steps the world again dispatches with fresh lists.
  struct DispatchLists {
    std::vector<ContactBeginEvent> begins;
    std::vector<ShapePairEvent> ends, enters, exits;
    std::vector<Ref<Component>> targets;
  };
  DispatchLists dispatchLists_;  // reserved in the constructor
  std::vector<ShapeHit> rayHits_;
  bool dispatching_ = false;
  bool pending_ = false;
  bool hierarchyDirty_ = false;
  uint32_t flushes_ = 0;  // flushes that had work, for RigidBody::Runtime::madeInFlush
  bool bodiesUnsorted_ = false;
  uint64_t syncedStamp_ = ~uint64_t{0};  // Transform::ChangeStamp() at the last full sync
  // GameObject::LayerStamp() and Collider::CenterStamp() as the last query sync saw them.
  struct FieldStamps {
    uint64_t layers = ~uint64_t{0}, centers = ~uint64_t{0};
    bool operator==(const FieldStamps&) const = default;
  };
  FieldStamps syncedFields_;
  bool nestedBodies_ = false;  // some body's object is below another body's
  // The last step's awake bodies, parents first: written back, then drawn interpolated.
  std::vector<Ref<RigidBody>> awake_;
};

}  // namespace sky
