/*
 * Exposes a joint component's fields to the engine's field descriptions and carries run-time
 * changes over to the live joint in the physics world. Enabling and disabling register and
 * unregister the component with the scene's physics system. The other calls go through jointId,
 * which flushes the system first and gives an empty id while there is no joint. Setters therefore
 * store their value before asking for the id, so a joint created by that flush, or later, can
 * already use it.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

template <>
struct EnumNames<JointMotion> {
  static constexpr const char* names[] = {"Locked", "Limited", "Free"};
};

void JointDriveSettings::Describe(FieldSet<JointDriveSettings>& f) {
  f.Field("positionSpring", &JointDriveSettings::positionSpring)
      .Field("positionDamper", &JointDriveSettings::positionDamper)
      .Field("maximumForce", &JointDriveSettings::maximumForce);
}

void ConfigurableJoint::Describe(FieldSet<ConfigurableJoint>& f) {
  f.Field("connectedBody", &ConfigurableJoint::connectedBody)
      .Field("anchor", &ConfigurableJoint::anchor)
      .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
      .Field("axis", &ConfigurableJoint::axis)
      .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
      .Field("xMotion", &ConfigurableJoint::xMotion)
      .Field("yMotion", &ConfigurableJoint::yMotion)
      .Field("zMotion", &ConfigurableJoint::zMotion)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .Field("linearLimit", &ConfigurableJoint::linearLimit)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
      .Field("xDrive", &ConfigurableJoint::xDrive)
      .Field("yDrive", &ConfigurableJoint::yDrive)
      .Field("zDrive", &ConfigurableJoint::zDrive)
      .Field("angularXDrive", &ConfigurableJoint::angularXDrive)
      .Field("angularYZDrive", &ConfigurableJoint::angularYZDrive)
      .Field("targetPosition", &ConfigurableJoint::targetPosition)
      .Field("targetRotation", &ConfigurableJoint::targetRotation)
      .Field("enableCollision", &ConfigurableJoint::enableCollision);
}

void ConfigurableJoint::OnEnable() {
  if (Scene* scene = gameObject().scene()) PhysicsSystem::Of(*scene).Add(*this);
}

void ConfigurableJoint::OnDisable() {
  Scene* scene = gameObject().scene();
  if (PhysicsSystem* s = scene ? scene->GetSystem<PhysicsSystem>() : nullptr) s->Remove(*this);
}

JointId ConfigurableJoint::jointId() const {
  Scene* scene = gameObject().scene();
  PhysicsSystem* s = scene ? scene->GetSystem<PhysicsSystem>() : nullptr;
  if (s == nullptr || !rt_->registered) return {};
  // The flush has to come before the read, since a joint that was just registered may not have its
  // id yet.
  s->Flush();
  return rt_->joint;
}

// With no live joint only the field changes, and the connection is left to when the joint is
// built.
void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
  connectedBody = body;
  const JointId id = jointId();
  if (!id) return;
  PhysicsSystem& s = *gameObject().scene()->GetSystem<PhysicsSystem>();
  RigidBody* own = GetComponent<RigidBody>();
  // A null body or the object's own body gives an empty id, which connects the joint to the world.
  const BodyId other = body && body != own ? body->bodyId() : BodyId{};
  // Both bodies are teleported before the connection is made, because the joint is re-anchored
  // where they are now.
  if (own != nullptr) s.Teleport(*own);
  if (other) s.Teleport(*body);
  s.world().SetJointConnectedBody(id, other);
  // Records the new body as the one the joint is built with, so the runtime state agrees with the
  // field.
  rt_->connectedRef = connectedBody.id();
  s.ReadBackAnchor(*this);
}

void ConfigurableJoint::SetSolverIterations(int iterations) {
  // Negative counts become 0, the world's default: -3 is stored as 0, 8 stays 8.
  rt_->solverIterations = std::max(0, iterations);
  const JointId id = jointId();
  if (!id) return;  // applied when the joint is built
  gameObject().scene()->GetSystem<PhysicsSystem>()->world().SetJointSolverIterations(
      id, rt_->solverIterations);
}

glm::vec3 ConfigurableJoint::connectedAnchorWorld() const {
  const JointId id = jointId();
  // Without a joint the own anchor stands in: anchor (0, 1, 0) on an unrotated, unscaled object at
  // (5, 0, 0) gives (5, 1, 0).
  if (!id) return transform().TransformPoint(anchor);
  return gameObject().scene()->GetSystem<PhysicsSystem>()->world().GetJointConnectedAnchorWorld(id);
}

}  // namespace sky
