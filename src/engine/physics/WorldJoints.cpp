// Joints of the physics world: configurable six-axis joints with limits, spring drives towards a
// target and a connected body that can change at run time. Driven or linearly free joints are
// btGeneric6DofSpring2Constraint; undriven ones with locked linear axes (ragdoll limbs, drag
// handles) are built as the plain Bullet joint that has the same freedoms.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldInternal.h"

namespace sky {

namespace {

constexpr float kMaxSwing = 1.5f;  // radians; the Y axis of an XYZ joint must stay below 90 deg

btTransform JointFrame(const JointDef& def) {
  glm::vec3 x = def.axis;
  glm::vec3 y = def.secondaryAxis;
  const glm::vec3 z = glm::cross(x, y);
  if (glm::length(x) < 1e-6f || glm::length(z) < 1e-6f) {
    Log::Error(
        "Physics: joint axis and secondary axis must be non-zero and not parallel; "
        "using the object's axes");
    return btTransform(btQuaternion::getIdentity(), ToBt(def.anchor));
  }
  x = glm::normalize(x);
  const glm::vec3 zn = glm::normalize(z);
  y = glm::cross(zn, x);
  const btMatrix3x3 basis(x.x, y.x, zn.x, x.y, y.y, zn.y, x.z, y.z, zn.z);
  return btTransform(basis, ToBt(def.anchor));
}

void SetLinearLimit(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float limit) {
  switch (motion) {
    case JointMotion::Locked:
      c.setLimit(axis, 0.0f, 0.0f);
      break;
    case JointMotion::Limited:
      c.setLimit(axis, -std::abs(limit), std::abs(limit));
      break;
    case JointMotion::Free:
      c.setLimit(axis, 1.0f, -1.0f);
      break;
  }
}

void SetAngularLimit(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float low,
                     float high) {
  switch (motion) {
    case JointMotion::Locked:
      c.setLimit(axis, 0.0f, 0.0f);
      break;
    case JointMotion::Limited:
      c.setLimit(axis, std::min(low, high), std::max(low, high));
      break;
    case JointMotion::Free:
      c.setLimit(axis, 1.0f, -1.0f);
      break;
  }
}

bool DriveOn(const JointDrive& d) {
  return d.spring > 0.0f || d.damper > 0.0f;
}

// The six drives of a joint (x, y, z, then the three angles) and the target of each.
struct DriveAxes {
  const JointDrive* drives[6];
  float targets[6];
};

DriveAxes DriveAxesOf(const JointDef& d) {
  btVector3 angles(0, 0, 0);
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(
      btMatrix3x3(ToBt(glm::normalize(d.targetRotation))), angles);
  return {{&d.xDrive, &d.yDrive, &d.zDrive, &d.angularXDrive, &d.angularYZDrive, &d.angularYZDrive},
          {d.targetPosition.x, d.targetPosition.y, d.targetPosition.z, angles.x(), angles.y(),
           angles.z()}};
}

bool AnyDrive(const JointDef& d) {
  for (const JointDrive* drive :
       {&d.xDrive, &d.yDrive, &d.zDrive, &d.angularXDrive, &d.angularYZDrive}) {
    if (DriveOn(*drive)) return true;
  }
  return false;
}

JointKind KindOf(const JointDef& d) {
  const bool pinned = d.xMotion == JointMotion::Locked && d.yMotion == JointMotion::Locked &&
                      d.zMotion == JointMotion::Locked;
  if (!pinned || AnyDrive(d)) return JointKind::Spring;
  // A ball joint stays on the six-axis one: Bullet's point joint holds a hanging body looser
  // than a drag handle needs, and there are only ever a few.
  const JointMotion x = d.angularXMotion, y = d.angularYMotion, z = d.angularZMotion;
  if (x != JointMotion::Locked && y == JointMotion::Locked && z == JointMotion::Locked) {
    return JointKind::Hinge;
  }
  if (x == JointMotion::Limited && y == JointMotion::Limited && z == JointMotion::Limited) {
    return JointKind::Cone;
  }
  return JointKind::Spring;
}

// Turns about the joint frame's x as Bullet's hinge does about its z.
const btTransform kXToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));

// A plain joint between frames (x = the twist axis) on the two bodies. Angles follow the
// six-axis joint's: the connected frame relative to the own one.
std::unique_ptr<btTypedConstraint> MakePlainJoint(JointKind kind, const JointDef& d, btRigidBody& a,
                                                  btRigidBody& b, const btTransform& inA,
                                                  const btTransform& inB) {
  switch (kind) {
    case JointKind::Hinge: {
      auto hinge = std::make_unique<btHingeConstraint>(a, b, inA * kXToZ, inB * kXToZ);
      if (d.angularXMotion == JointMotion::Limited) {
        hinge->setLimit(std::min(d.lowAngularXLimit, d.highAngularXLimit),
                        std::max(d.lowAngularXLimit, d.highAngularXLimit));
      }
      return hinge;
    }
    case JointKind::Cone: {
      // Bullet's twist limit is symmetric: the own frame turns to the middle of the range.
      const float low = std::min(d.lowAngularXLimit, d.highAngularXLimit);
      const float high = std::max(d.lowAngularXLimit, d.highAngularXLimit);
      const btTransform middle(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high)));
      auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA * middle, inB);
      // Swing span 1 tilts the twist axis towards y (a turn about z), span 2 towards z.
      cone->setLimit(std::abs(d.angularZLimit), std::abs(d.angularYLimit), 0.5f * (high - low));
      return cone;
    }
    case JointKind::Spring:
      break;
  }
  return nullptr;
}

}  // namespace

void PhysicsWorld::Impl::ApplyJointSettings(JointRecord& j) {
  if (j.spring == nullptr) {
    j.clampsForce = false;
    return;
  }
  btGeneric6DofSpring2Constraint& c = *j.spring;
  JointDef& d = j.def;
  SetLinearLimit(c, 0, d.xMotion, d.linearLimit);
  SetLinearLimit(c, 1, d.yMotion, d.linearLimit);
  SetLinearLimit(c, 2, d.zMotion, d.linearLimit);
  if (std::abs(d.angularYLimit) > kMaxSwing) {
    Log::Warning(Str("Physics: joint angular Y limit ", d.angularYLimit, " rad is past ", kMaxSwing,
                     "; clamped"));
    d.angularYLimit = kMaxSwing;
  }
  SetAngularLimit(c, 3, d.angularXMotion, d.lowAngularXLimit, d.highAngularXLimit);
  SetAngularLimit(c, 4, d.angularYMotion, -std::abs(d.angularYLimit), std::abs(d.angularYLimit));
  SetAngularLimit(c, 5, d.angularZMotion, -std::abs(d.angularZLimit), std::abs(d.angularZLimit));

  const DriveAxes axes = DriveAxesOf(d);
  const JointDrive* const* drives = axes.drives;
  const float* targets = axes.targets;
  // Bullet's spring is applied as a bounded impulse each step, so it is only stable up to a
  // natural frequency of about one radian per step: linear springs are capped at m / dt^2 for
  // the pair's reduced mass m. Angular springs use Bullet's own, stricter cap.
  const float invA = c.getRigidBodyA().getInvMass();
  const float invB = c.getRigidBodyB().getInvMass();
  const float reduced = invA + invB > 0.0f ? 1.0f / (invA + invB) : 0.0f;
  const float linearCap = reduced / (stepDt * stepDt);
  j.clampsForce = false;
  for (int i = 0; i < 6; ++i) {
    const JointDrive& drive = *drives[i];
    const bool linear = i < 3;
    j.stiffness[i] = std::max(0.0f, drive.spring);
    if (linear) j.stiffness[i] = std::min(j.stiffness[i], linearCap);
    j.damping[i] = std::max(0.0f, drive.damper);
    c.enableSpring(i, DriveOn(drive));
    c.setStiffness(i, j.stiffness[i], !linear);
    c.setDamping(i, j.damping[i], true);
    c.setEquilibriumPoint(i, targets[i]);
    if (DriveOn(drive) && std::isfinite(drive.maxForce)) j.clampsForce = true;
  }
}

// Spring2 has no force cap: each step the drive's spring and damper are scaled down together so
// that their sum at the current error and speed stays within maxForce.
void PhysicsWorld::Impl::ClampDriveForces(JointRecord& j) {
  btGeneric6DofSpring2Constraint& c = *j.spring;
  const JointDef& d = j.def;
  c.calculateTransforms();
  const DriveAxes axes = DriveAxesOf(d);
  const JointDrive* const* drives = axes.drives;
  const float* targets = axes.targets;
  const btRigidBody& a = c.getRigidBodyA();
  const btRigidBody& b = c.getRigidBodyB();
  const btVector3 pivotA = c.getCalculatedTransformA().getOrigin();
  const btVector3 pivotB = c.getCalculatedTransformB().getOrigin();
  const btVector3 linear = b.getVelocityInLocalPoint(pivotB - b.getCenterOfMassPosition()) -
                           a.getVelocityInLocalPoint(pivotA - a.getCenterOfMassPosition());
  const btVector3 angular = b.getAngularVelocity() - a.getAngularVelocity();
  for (int i = 0; i < 6; ++i) {
    const JointDrive& drive = *drives[i];
    if (!DriveOn(drive) || !std::isfinite(drive.maxForce)) continue;
    const bool isLinear = i < 3;
    const float now = isLinear ? c.getRelativePivotPosition(i) : c.getAngle(i - 3);
    const float rate = isLinear ? linear.dot(c.getCalculatedTransformA().getBasis().getColumn(i))
                                : angular.dot(c.getAxis(i - 3));
    const float force = std::abs(j.stiffness[i] * (now - targets[i]) + j.damping[i] * rate);
    const float cap = std::max(0.0f, drive.maxForce);
    const float scale = force > cap ? cap / force : 1.0f;
    c.setStiffness(i, j.stiffness[i] * scale, !isLinear);
    c.setDamping(i, j.damping[i] * scale, true);
  }
}

void PhysicsWorld::Impl::RefreshJointsOf(uint32_t body) {
  for (uint32_t index : bodies[body].joints) {
    if (joints[index].alive && joints[index].constraint) ApplyJointSettings(joints[index]);
  }
}

void PhysicsWorld::Impl::BuildJoint(uint32_t index, bool autoAnchor) {
  JointRecord& j = joints[index];
  JointDef& d = j.def;
  BodyRecord& own = bodies[d.body.index];
  BodyRecord* other = Body(d.connectedBody);
  if (d.connectedBody && other == nullptr) d.connectedBody = {};

  const btTransform frameObject = JointFrame(d);
  const btTransform frameInA = own.comOffset.inverse() * frameObject;
  const btTransform anchorWorld = ObjectTransform(own) * frameObject;
  btRigidBody* rbB = &worldAnchor;
  btTransform frameInB;
  if (other != nullptr) {
    const btTransform relative = ObjectTransform(*other).inverse() * anchorWorld;
    if (autoAnchor) d.connectedAnchor = ToGlm(relative.getOrigin());
    const btTransform frameObjectB(relative.getBasis(), ToBt(d.connectedAnchor));
    frameInB = other->comOffset.inverse() * frameObjectB;
    rbB = other->rb.get();
    other->joints.push_back(index);
  } else {
    if (autoAnchor) d.connectedAnchor = ToGlm(anchorWorld.getOrigin());
    frameInB = btTransform(anchorWorld.getBasis(), ToBt(d.connectedAnchor));
  }
  j.kind = KindOf(d);
  j.spring = nullptr;
  j.constraint = MakePlainJoint(j.kind, d, *own.rb, *rbB, frameInA, frameInB);
  if (!j.constraint) {
    auto spring =
        std::make_unique<btGeneric6DofSpring2Constraint>(*own.rb, *rbB, frameInA, frameInB, RO_XYZ);
    j.spring = spring.get();
    j.constraint = std::move(spring);
  }
  own.joints.push_back(index);
  if (j.solverIterations > 0) j.constraint->setOverrideNumSolverIterations(j.solverIterations);
  ApplyJointSettings(j);
  world->addConstraint(j.constraint.get(), !d.enableCollision);
  own.rb->activate(true);
  if (other != nullptr) other->rb->activate(true);
}

void PhysicsWorld::Impl::ReleaseJoint(JointRecord& j) {
  if (!j.constraint) return;
  world->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.spring = nullptr;
  const uint32_t index = static_cast<uint32_t>(&j - joints.data());
  if (BodyRecord* b = Body(j.def.body)) std::erase(b->joints, index);
  if (BodyRecord* b = Body(j.def.connectedBody)) std::erase(b->joints, index);
}

void PhysicsWorld::Impl::DetachJointsFrom(uint32_t body) {
  // Kept in `detaching`: the rebuilds below edit the body's list (a destroy never nests here).
  detaching.assign(bodies[body].joints.begin(), bodies[body].joints.end());
  for (uint32_t index : detaching) {
    JointRecord& j = joints[index];
    if (!j.alive) continue;
    if (j.def.body.index == body) {
      ReleaseJoint(j);
      j.alive = false;
      freeJoints.push_back(index);
      --jointCount;
      continue;
    }
    // The connected body goes: hold on to the world where the anchor is now.
    ReleaseJoint(j);
    j.def.connectedBody = {};
    BuildJoint(index, true);
  }
}

JointId PhysicsWorld::CreateJoint(const JointDef& def) {
  Impl& w = *impl_;
  if (w.Body(def.body) == nullptr) {
    Log::Error("Physics: a joint needs a live body of its own; not created");
    return {};
  }
  if (def.connectedBody == def.body) {
    Log::Error("Physics: a joint cannot connect a body to itself; not created");
    return {};
  }
  uint32_t index;
  if (!w.freeJoints.empty()) {
    index = w.freeJoints.back();
    w.freeJoints.pop_back();
  } else {
    index = static_cast<uint32_t>(w.joints.size());
    w.joints.emplace_back();
    w.freeJoints.reserve(w.joints.capacity());  // see CreateBody
  }
  JointRecord& j = w.joints[index];
  j.generation = j.generation + 1 == 0 ? 1 : j.generation + 1;
  j.alive = true;
  j.def = def;
  j.solverIterations = 0;
  w.BuildJoint(index, def.autoConfigureConnectedAnchor);
  ++w.jointCount;
  return w.JointHandle(index);
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  JointRecord* j = w.Joint(id);
  if (j == nullptr) return;
  w.ReleaseJoint(*j);
  j->alive = false;
  w.freeJoints.push_back(id.index);
  --w.jointCount;
}

bool PhysicsWorld::IsValid(JointId id) const {
  return impl_->Joint(id) != nullptr;
}

const JointDef* PhysicsWorld::GetJointDef(JointId id) const {
  const JointRecord* j = impl_->Joint(id);
  return j ? &j->def : nullptr;
}

void PhysicsWorld::SetJointDef(JointId id, const JointDef& def) {
  Impl& w = *impl_;
  JointRecord* j = w.Joint(id);
  if (j == nullptr) return;
  if (w.Body(def.body) == nullptr || def.connectedBody == def.body) {
    Log::Error("Physics: joint setup without a live own body, or connected to itself; ignored");
    return;
  }
  w.ReleaseJoint(*j);
  j->def = def;
  w.BuildJoint(id.index, def.autoConfigureConnectedAnchor);
}

void PhysicsWorld::SetJointConnectedBody(JointId id, BodyId connected) {
  Impl& w = *impl_;
  JointRecord* j = w.Joint(id);
  if (j == nullptr || connected == j->def.connectedBody) return;
  if (connected == j->def.body) {
    Log::Error("Physics: a joint cannot connect a body to itself; kept the old connection");
    return;
  }
  w.ReleaseJoint(*j);
  j->def.connectedBody = connected;
  w.BuildJoint(id.index, true);
}

void PhysicsWorld::SetJointTargetPosition(JointId id, glm::vec3 target) {
  Impl& w = *impl_;
  JointRecord* j = w.Joint(id);
  if (j == nullptr) return;
  j->def.targetPosition = target;
  if (j->spring == nullptr) return;  // undriven: a target moves nothing
  for (int i = 0; i < 3; ++i) j->spring->setEquilibriumPoint(i, target[i]);
  if (BodyRecord* b = w.Body(j->def.body)) b->rb->activate(true);
  if (BodyRecord* b = w.Body(j->def.connectedBody)) b->rb->activate(true);
}

void PhysicsWorld::SetJointTargetRotation(JointId id, glm::quat target) {
  Impl& w = *impl_;
  JointRecord* j = w.Joint(id);
  if (j == nullptr) return;
  j->def.targetRotation = glm::normalize(target);
  btVector3 angles(0, 0, 0);
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j->def.targetRotation)),
                                                   angles);
  if (j->spring == nullptr) return;
  for (int i = 0; i < 3; ++i) j->spring->setEquilibriumPoint(3 + i, angles[i]);
  if (BodyRecord* b = w.Body(j->def.body)) b->rb->activate(true);
  if (BodyRecord* b = w.Body(j->def.connectedBody)) b->rb->activate(true);
}

void PhysicsWorld::SetJointSolverIterations(JointId id, int iterations) {
  JointRecord* j = impl_->Joint(id);
  if (j == nullptr) return;
  j->solverIterations = std::max(0, iterations);
  if (!j->constraint) return;
  // Bullet reads -1 as the world's count; contacts stay at the world's count either way.
  j->constraint->setOverrideNumSolverIterations(j->solverIterations > 0 ? j->solverIterations : -1);
}

glm::vec3 PhysicsWorld::GetJointConnectedAnchorWorld(JointId id) const {
  const Impl& w = *impl_;
  const JointRecord* j = w.Joint(id);
  if (j == nullptr) return glm::vec3(0.0f);
  const BodyRecord* other = w.Body(j->def.connectedBody);
  if (other == nullptr) return j->def.connectedAnchor;
  return ToGlm(w.ObjectTransform(*other) * ToBt(j->def.connectedAnchor));
}

}  // namespace sky
