/*
 * Ties a collider to its scene's PhysicsSystem: enabling adds it, disabling removes it, and a
 * parent change is passed on because the owning body may differ afterwards. The queries all go
 * through shapeId(), which flushes the system before reading the runtime state that the system
 * fills in.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/Fields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

template <>
struct EnumNames<ColliderShape> {
  // Kept in the enum's order: ColliderShape::Capsule is 2, and so is the index of its name.
  static constexpr const char* names[] = {"Box", "Sphere", "Capsule", "ConvexMesh", "TriangleMesh"};
};

void Collider::Describe(FieldSet<Collider>& f) {
  f.Field("shape", &Collider::shape)
      .Field("center", &Collider::center)
      .Field("size", &Collider::size)
      .Field("radius", &Collider::radius)
      .Field("height", &Collider::height)
      .Field("direction", &Collider::direction)
      .Field("isTrigger", &Collider::isTrigger)
      .Field("touchable", &Collider::touchable)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness)
      .Field("meshVertices", &Collider::meshVertices)
      .Field("meshIndices", &Collider::meshIndices);
}

void Collider::OnEnable() {
  if (Scene* scene = gameObject().scene()) PhysicsSystem::Of(*scene).Add(*this);
}

void Collider::OnDisable() {
  Scene* scene = gameObject().scene();
  // GetSystem may give null, so leaving a scene without physics does nothing.
  if (PhysicsSystem* s = scene ? scene->GetSystem<PhysicsSystem>() : nullptr) s->Remove(*this);
}

void Collider::OnTransformParentChanged() {
  Scene* scene = gameObject().scene();
  if (PhysicsSystem* s = scene ? scene->GetSystem<PhysicsSystem>() : nullptr) {
    s->HierarchyChanged();
  }
}

ShapeId Collider::shapeId() const {
  Scene* scene = gameObject().scene();
  PhysicsSystem* s = scene ? scene->GetSystem<PhysicsSystem>() : nullptr;
  if (s == nullptr || !rt_->registered) return {};
  s->Flush();
  return rt_->shape;
}

Bounds Collider::bounds() const {
  const ShapeId id = shapeId();
  // With no shape the box shrinks to a point at the object's position.
  if (!id) return Bounds{transform().position(), transform().position()};
  return gameObject().scene()->GetSystem<PhysicsSystem>()->world().GetShapeBounds(id);
}

RigidBody* Collider::attachedRigidbody() const {
  // Called for its flush as well as its result: the owner is read only once pending objects have
  // been built.
  if (!shapeId()) return nullptr;
  return rt_->owner.get();
}

}  // namespace sky
