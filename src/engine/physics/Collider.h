#pragma once
// A collision shape on a scene object: box, sphere, capsule, convex mesh or triangle mesh. With a
// RigidBody on its object or an ancestor it is part of that body (several colliders under one
// body make a compound); without one it is static. A trigger reports overlaps instead of
// colliding; a touchable trigger can also be touched. Sizes are in the object's local units
// (scaled by its scale); friction and bounciness are averaged with the other side's.

#include <cstring>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ResetOnCopy.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;
class RigidBody;
class PhysicsSystem;

enum class ColliderShape { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

class Collider : public Component {
 public:
  // Scene fields. Changes are picked up at the next physics step (SetCenter also by the next
  // query).
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule, end to end
  int direction = 1;     // capsule axis: 0 = X, 1 = Y, 2 = Z
  bool isTrigger = false;
  bool touchable = false;
  float friction = 0.6f;
  float bounciness = 0.0f;
  // Mesh shapes: vertices (and for triangle meshes, three indices per triangle) from the prefab,
  // or a shared mesh set from code, which wins. Triangle meshes are static only.
  std::vector<glm::vec3> meshVertices;
  std::vector<int> meshIndices;
  std::shared_ptr<const CollisionMesh> mesh;

  static void Describe(FieldSet<Collider>& f);
  // A copy starts without a shape: an instance pool may rebuild it in place (the copy allocates
  // only for mesh vertices listed in the template).
  static constexpr bool kPoolable = true;

  void SetCenter(glm::vec3 value) {
    center = value;
    ++centerStamp_;
  }
  // Counts SetCenter calls in the process: equal readings mean no centre was set in between.
  static uint64_t CenterStamp() { return centerStamp_; }

  // World-space box around the shape where it is now (empty while the collider is not live).
  Bounds bounds() const;
  // The body this collider is part of, or null for a static collider.
  RigidBody* attachedRigidbody() const;
  // The world shape; null while not live. Creates pending physics objects first.
  ShapeId shapeId() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsSystem;
  static inline uint64_t centerStamp_ = 0;
  struct Runtime {
    ShapeId shape;
    Ref<RigidBody> owner;  // the body it was built on
    ShapeDef built;        // what it was built from (pose excluded)
    Pose builtPose;        // local to the owner, or the world pose of a static shape
    glm::vec3 lastCenter{0.0f};
    std::shared_ptr<const CollisionMesh> fromFields;  // mesh made from meshVertices
    bool registered = false;
    // The fields the shape was last checked against: while they stay the same (and the scale
    // within float noise of turning), a step skips rebuilding the shape setup to compare it.
    // Laid out without padding and compared as bytes (a few instructions a collider).
    struct Inputs {
      const CollisionMesh* mesh = nullptr;
      ColliderShape shape = ColliderShape::Box;
      glm::vec3 size{0.0f};
      float radius = 0.0f, height = 0.0f, friction = 0.0f, bounciness = 0.0f;
      int direction = 0;
      uint32_t flags = 0;  // 1: isTrigger, 2: touchable
      bool operator==(const Inputs& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    };
    static_assert(sizeof(Inputs) == sizeof(void*) + 4 + 12 + 16 + 4 + 4, "Inputs has padding");
    Inputs inputs;
    glm::vec3 inputScale{0.0f};
    // The transform's changedAt() when the pose, and the scale, were last compared.
    uint64_t poseAt = ~uint64_t{0}, scaleAt = ~uint64_t{0};
  };
  ResetOnCopy<Runtime> rt_;
};

}  // namespace sky
