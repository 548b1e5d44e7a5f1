/*
 * Forwards a component's calls to the scene's PhysicsWorld through the body handle kept in rt_.
 * Enabling registers the component with the PhysicsSystem; bodyId() then flushes that system
 * before it reads the handle, so a call made ahead of the next step can already reach a body.
 * Without a live body, reads fall back to zero, false or the transform, and actions do nothing.
 * The property setters write the public field first, then the world, then rt_->applied, so a value
 * set while there is no body still stays in the field.
 */
#include "engine/physics/RigidBody.h"

#include "engine/assets/Fields.h"
#include "engine/physics/PhysicsSystem.h"

namespace sky {

template <>
struct EnumNames<RigidbodyInterpolation> {
  // Listed in enumerator order, index 0 for None and 1 for Interpolate; a new enumerator needs its
  // name at the same position.
  static constexpr const char* names[] = {"None", "Interpolate"};
};

void RigidBody::Describe(FieldSet<RigidBody>& f) {
  f.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("interpolation", &RigidBody::interpolation)
      .Field("constraints", &RigidBody::constraints)
      .Field("continuous", &RigidBody::continuous)
      .Field("sleepSpeed", &RigidBody::sleepSpeed)
      .Field("sleepAngularSpeed", &RigidBody::sleepAngularSpeed);
}

void RigidBody::OnEnable() {
  // An object in no scene is not registered, so bodyId() stays null for it.
  if (Scene* scene = gameObject().scene()) PhysicsSystem::Of(*scene).Add(*this);
}

void RigidBody::OnDisable() {
  if (PhysicsSystem* s = System()) s->Remove(*this);
}

void RigidBody::OnTransformParentChanged() {
  if (PhysicsSystem* s = System()) s->HierarchyChanged();
}

// Null when the object is in no scene or the scene has no PhysicsSystem. The methods below use the
// result unchecked only after bodyId() gave a non-null handle, which it can't do without a system.
PhysicsSystem* RigidBody::System() const {
  Scene* scene = gameObject().scene();
  return scene ? scene->GetSystem<PhysicsSystem>() : nullptr;
}

BodyId RigidBody::bodyId() const {
  PhysicsSystem* s = System();
  if (s == nullptr || !rt_->registered) return {};
  // The flush may create the body, so the handle is read after it and not before.
  s->Flush();
  return rt_->body;
}

// Every call below is a no-op on a body that is not live (the world ignores a null handle).

glm::vec3 RigidBody::velocity() const {
  const BodyId id = bodyId();
  return id ? System()->world().GetLinearVelocity(id) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(glm::vec3 v) {
  if (const BodyId id = bodyId()) System()->world().SetLinearVelocity(id, v);
}

glm::vec3 RigidBody::angularVelocity() const {
  const BodyId id = bodyId();
  return id ? System()->world().GetAngularVelocity(id) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(glm::vec3 w) {
  if (const BodyId id = bodyId()) System()->world().SetAngularVelocity(id, w);
}

glm::vec3 RigidBody::position() const {
  const BodyId id = bodyId();
  return id ? System()->world().GetPose(id).position : transform().position();
}

glm::quat RigidBody::rotation() const {
  const BodyId id = bodyId();
  return id ? System()->world().GetPose(id).rotation : transform().rotation();
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  const BodyId id = bodyId();
  return id ? System()->world().GetCenterOfMass(id) : transform().position();
}

glm::vec3 RigidBody::GetPointVelocity(glm::vec3 worldPoint) const {
  const BodyId id = bodyId();
  return id ? System()->world().GetPointVelocity(id, worldPoint) : glm::vec3(0.0f);
}

void RigidBody::MovePosition(glm::vec3 p) {
  const BodyId id = bodyId();
  if (!id) return;
  PhysicsWorld& w = System()->world();
  // The world takes a whole pose, so the half that is not being moved is filled in from the body's
  // own pose, not from the transform.
  w.MoveKinematic(id, Pose{p, w.GetPose(id).rotation});
}

void RigidBody::MoveRotation(glm::quat r) {
  const BodyId id = bodyId();
  if (!id) return;
  PhysicsWorld& w = System()->world();
  w.MoveKinematic(id, Pose{w.GetPose(id).position, r});
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (const BodyId id = bodyId()) System()->world().AddForce(id, force, mode);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  if (const BodyId id = bodyId()) System()->world().AddForceAtPosition(id, force, worldPoint, mode);
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (const BodyId id = bodyId()) System()->world().AddTorque(id, torque, mode);
}

void RigidBody::SetMass(float m) {
  mass = m;
  if (const BodyId id = bodyId()) {
    System()->world().SetMass(id, m);
    // The world keeps its old mass when given one that is not positive and finite, so the result
    // is read back: SetMass(-2) on a body of mass 5 leaves the field at 5.
    mass = rt_->applied.mass = System()->world().GetMass(id);
  }
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (const BodyId id = bodyId()) {
    System()->world().SetKinematic(id, kinematic);
    rt_->applied.isKinematic = kinematic;
  }
}

void RigidBody::SetUseGravity(bool use) {
  useGravity = use;
  if (const BodyId id = bodyId()) {
    System()->world().SetUseGravity(id, use);
    rt_->applied.useGravity = use;
  }
}

void RigidBody::SetDrag(float d) {
  drag = d;
  if (const BodyId id = bodyId()) {
    // The world sets both drags in one call, so the other field goes along, but only the one this
    // setter changed is noted in applied.
    System()->world().SetDrag(id, drag, angularDrag);
    rt_->applied.drag = drag;
  }
}

void RigidBody::SetAngularDrag(float d) {
  angularDrag = d;
  if (const BodyId id = bodyId()) {
    System()->world().SetDrag(id, drag, angularDrag);
    rt_->applied.angularDrag = angularDrag;
  }
}

void RigidBody::SetConstraints(uint32_t c) {
  constraints = c;
  if (const BodyId id = bodyId()) {
    System()->world().SetConstraints(id, c);
    rt_->applied.constraints = c;
  }
}

bool RigidBody::IsSleeping() const {
  const BodyId id = bodyId();
  return id && System()->world().IsSleeping(id);
}

void RigidBody::Sleep() {
  if (const BodyId id = bodyId()) System()->world().Sleep(id);
}

void RigidBody::WakeUp() {
  if (const BodyId id = bodyId()) System()->world().WakeUp(id);
}

}  // namespace sky
