#pragma once
// What a component is told when a solid contact of its object begins or ends. Valid for the
// call; the references read empty once their targets are destroyed.

#include <glm/vec3.hpp>

#include "engine/scene/Ref.h"

namespace sky {

class Collider;
class RigidBody;
class GameObject;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from the other collider towards this one
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  Ref<Collider> collider;      // the other side's collider
  Ref<RigidBody> rigidbody;    // the other side's body; empty for a static collider
  Ref<GameObject> gameObject;  // the other collider's object
  Ref<Transform> transform;    // the other body's transform, else the other collider's
  // This side's velocity minus the other's at the contact point, before the step resolved the
  // contact (so a landing reads its impact speed). Zero for an ended contact.
  glm::vec3 relativeVelocity{0.0f};
  ContactPoint contact;  // the deepest point; zero for an ended contact
};

}  // namespace sky
