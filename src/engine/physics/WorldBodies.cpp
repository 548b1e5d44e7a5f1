// Bodies of the physics world: creation, mass properties, poses, velocities and forces.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldInternal.h"

namespace sky {

namespace {

// Turns three freeze flags into a per-axis multiplier, 0 for frozen and 1 for free. Only the x
// flag is passed: y and z are taken as the next two bits up, so each flag group must keep that
// order. With xFlag 1 and constraints 2, the result is (1, 0, 1): y is frozen.
btVector3 FreezeFactor(uint32_t constraints, uint32_t xFlag) {
  return btVector3((constraints & xFlag) ? 0.0f : 1.0f, (constraints & (xFlag << 1)) ? 0.0f : 1.0f,
                   (constraints & (xFlag << 2)) ? 0.0f : 1.0f);
}

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Bullet keeps a body's transform at its centre of mass, and comOffset is that frame as seen from
// the object, so body = object * comOffset and this undoes it. Without rotation, a body at x = 12
// with an offset of 2 belongs to an object at x = 10.
btTransform PhysicsWorld::Impl::ObjectTransform(const BodyRecord& b) const {
  return b.rb->getWorldTransform() * b.comOffset.inverse();
}

// Fills the cache that GetPose and GetInterpolatedPose read. With resetPrevious both ends of the
// interpolation become the same pose, so a teleport or rebuild is not drawn as a slide.
void PhysicsWorld::Impl::CapturePoses(BodyRecord& b, bool resetPrevious) {
  b.current = ToPose(ObjectTransform(b));
  if (resetPrevious) b.previous = b.current;
}

// Triggers are collision objects of their own, outside the body's compound, so Bullet does not
// carry them along: they have to be placed here whenever the body has moved.
void PhysicsWorld::Impl::SyncTriggers(const BodyRecord& b) {
  const btTransform body = ObjectTransform(b);
  const bool awake = b.kinematic || b.rb->isActive();
  for (uint32_t index : b.triggerShapes) {
    btCollisionObject* o = shapes[index].object.get();
    // A shape's local pose is relative to the object, so it is applied to the object's transform
    // and not to the centre-of-mass frame.
    o->setWorldTransform(body * ToBt(shapes[index].def.local));
    o->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    // After the new transform, since the broadphase box is computed from it; a stale box would
    // pair the trigger where it used to be.
    world->updateSingleAabb(o);
  }
}

// Mass, inertia and centre of mass from the solid shapes. A single shape is used directly with
// the body frame at the shape; several go into a compound about their common centre of mass.
void PhysicsWorld::Impl::ApplyMassProperties(BodyRecord& b) {
  // Read before comOffset changes below: the old offset is needed to find the object, and the new
  // one then places the body. Otherwise a change of shapes would shift the object itself.
  const btTransform objectPose = ObjectTransform(b);
  btVector3 inertia(0, 0, 0);
  // Frees the compound the body may still point at, so the body must be out of the world by now;
  // each branch below gives it another shape.
  b.compound.reset();
  if (b.solidShapes.empty()) {
    // Bullet does not add a body without a collision shape to its simulation, so an empty compound
    // stands in, letting a body without solid shapes still fall and be pushed.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    b.comOffset = btTransform::getIdentity();
    b.rb->setCollisionShape(b.compound.get());
    // A made-up inertia, as there is no shape to take one from: mass 5 gives 0.5 about each axis.
    // Bullet reads zero inertia as an axis that cannot turn.
    inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
  } else if (b.solidShapes.size() == 1) {
    const ShapeRecord& s = shapes[b.solidShapes[0]];
    // The body frame sits at the shape, so the shape's own inertia holds as it is and no compound
    // is needed.
    b.comOffset = ToBt(s.def.local);
    b.rb->setCollisionShape(s.shape.get());
    s.shape->calculateLocalInertia(b.mass, inertia);
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solidShapes.size()));
    std::vector<btScalar> masses;
    float volume = 0.0f;
    // Mass is shared out by volume, as if the shapes had one density: a mass of 10 over volumes 1
    // and 4 becomes 2 and 8. If the volumes add up to nothing, every shape gets an equal share.
    for (uint32_t index : b.solidShapes) volume += ShapeVolume(shapes[index]);
    for (uint32_t index : b.solidShapes) {
      const ShapeRecord& s = shapes[index];
      b.compound->addChildShape(ToBt(s.def.local), s.shape.get());
      masses.push_back(volume > 0.0f ? b.mass * ShapeVolume(s) / volume
                                     : b.mass / static_cast<float>(b.solidShapes.size()));
    }
    btTransform principal;
    // Yields the common centre of mass with the principal axes, and the inertia about them. Bullet
    // wants the body's origin there, so the children are then moved by the inverse, which leaves
    // them where they were relative to the object.
    b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      b.compound->updateChildTransform(i, principal.inverse() * b.compound->getChildTransform(i),
                                       false);
    }
    // Once for all children; the loop above passes false to skip this work for each child.
    b.compound->recalculateLocalAabb();
    b.comOffset = principal;
    b.rb->setCollisionShape(b.compound.get());
  }
  // The object's unchanged pose with the new offset: an object at x = 10 whose centre of mass
  // moves from 2 to 3 gets its body at 13.
  const btTransform body = objectPose * b.comOffset;
  b.rb->setWorldTransform(body);
  // Kept equal to the world transform, or Bullet would take the shift of the centre of mass for
  // motion of a kinematic body.
  b.rb->setInterpolationWorldTransform(body);
  if (b.kinematic) {
    // Before the flags: Bullet marks a body of zero mass as static in this call. The next
    // statement takes that mark off again, since a static body would not be handled as a moving
    // one when added to the world.
    b.rb->setMassProps(0.0f, btVector3(0, 0, 0));
    b.rb->setCollisionFlags((b.rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body does not fall asleep; its moves have to be seen whenever they come.
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.rb->setMassProps(b.mass, inertia);
    b.rb->setCollisionFlags(b.rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                          btCollisionObject::CF_STATIC_OBJECT));
    // Left over from being kinematic, this state would keep the body from ever sleeping. Only the
    // forcing call gets out of it; Bullet's plain setter leaves it alone.
    if (b.rb->getActivationState() == DISABLE_DEACTIVATION) b.rb->forceActivationState(ACTIVE_TAG);
  }
  // After setMassProps, because Bullet multiplies the factor into the inverse mass, which makes a
  // frozen axis act as if infinitely heavy.
  b.rb->setLinearFactor(FreezeFactor(b.constraints, kFreezePositionX));
  b.rb->setAngularFactor(FreezeFactor(b.constraints, kFreezeRotationX));
  // The world-space inertia depends on both the rotation and the local inertia, and both may have
  // changed above.
  b.rb->updateInertiaTensor();
  // A Bullet body has a single friction and restitution, so the first solid shape supplies them.
  // Without solid shapes the previous values stay.
  if (!b.solidShapes.empty()) {
    const ShapeRecord& first = shapes[b.solidShapes[0]];
    b.rb->setFriction(first.def.friction);
    b.rb->setRestitution(first.def.bounciness);
  }
}

// Works out the sweep from the smallest inner radius among the solid shapes. Does nothing once
// SetContinuous has chosen values by hand, so rebuilds do not overwrite them.
void PhysicsWorld::Impl::ApplyContinuous(BodyRecord& b) {
  if (!b.autoContinuous) return;
  float inner = 0.0f;
  for (uint32_t index : b.solidShapes) {
    const float r = ShapeInnerRadius(shapes[index]);
    inner = inner == 0.0f ? r : std::min(inner, r);
  }
  // A motion threshold of 0 turns Bullet's sweep off. Kinematic bodies go straight to their
  // targets, so they are not swept.
  if (b.kinematic || inner <= 0.0f) {
    b.rb->setCcdMotionThreshold(0.0f);
    b.rb->setCcdSweptSphereRadius(0.0f);
    return;
  }
  // Sweeps only when a step moves the body further than it is thick and fast enough to cross
  // thin static geometry.
  b.rb->setCcdMotionThreshold(std::max(inner, def.continuousMotion));
  // Smaller than the thinnest shape, so the swept sphere stays inside it: inner radii of 0.5 and
  // 0.2 give a sphere of 0.16.
  b.rb->setCcdSweptSphereRadius(0.8f * inner);
}

// Removing searches the world's list of moving bodies, and for a body not in the world all its
// objects too: skipped for one not in it (made in a batch, or taken out by a shape rebuild).
void PhysicsWorld::Impl::TakeOut(BodyRecord& b) {
  // Bullet sets this index to -1 when a body leaves the world, so a second call is harmless;
  // RebuildBodyShape relies on that, as ReAddBody calls this again.
  if (b.rb->getWorldArrayIndex() >= 0) world->removeRigidBody(b.rb.get());
}

// Puts the body into the world afresh, so the broadphase builds its pairs for the current shape
// and flags. A dynamic body comes back awake.
void PhysicsWorld::Impl::ReAddBody(BodyRecord& b) {
  TakeOut(b);
  if (!b.kinematic) {
    const bool gravity = b.useGravity;
    // Before addRigidBody, which gives a body the world's gravity unless this flag is set.
    b.rb->setFlags(gravity ? (b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                           : (b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // Bullet stores gravity as a force made from the mass at the time of the call, so it has to be
    // set again after each change of mass.
    b.rb->setGravity(gravity ? ToBt(def.gravity) : btVector3(0, 0, 0));
  }
  world->addRigidBody(b.rb.get(), kBodyGroup, kSweepTargets);
  if (!b.kinematic) b.rb->activate(true);
}

// The order matters: the body leaves the world while its old shape exists, takes its new mass and
// sweep, and then returns. Joints come last because the centre-of-mass frame may have moved under
// them. Trigger shapes need no move, since the object stays in place.
void PhysicsWorld::Impl::RebuildBodyShape(uint32_t index) {
  BodyRecord& b = bodies[index];
  TakeOut(b);
  ApplyMassProperties(b);
  ApplyContinuous(b);
  ReAddBody(b);
  CapturePoses(b, true);
  RefreshJointsOf(index);
}

// The single way to ask for a rebuild that may wait: at once outside a batch, otherwise queued for
// EndShapeBatch.
void PhysicsWorld::Impl::RebuildOrBatch(uint32_t index) {
  BodyRecord& b = bodies[index];
  if (!batchingShapes) {
    RebuildBodyShape(index);
    return;
  }
  // The flag keeps a body from being queued again, so ten shapes made on one body cost one
  // rebuild.
  if (b.rebuildBatched) return;
  b.rebuildBatched = true;
  batchedBodies.push_back(index);
}

void PhysicsWorld::BeginShapeBatch() {
  impl_->batchingShapes = true;
}

void PhysicsWorld::EndShapeBatch() {
  Impl& w = *impl_;
  w.batchingShapes = false;
  for (uint32_t index : w.batchedBodies) {
    BodyRecord& b = w.bodies[index];
    if (!b.rebuildBatched) continue;  // destroyed, and its record maybe made again, meanwhile
    // Cleared before the rebuild so that a repeated index is skipped. A body destroyed and its
    // record reused within one batch is listed twice; the first entry rebuilds the new body and
    // the second finds the flag down.
    b.rebuildBatched = false;
    if (b.alive) w.RebuildBodyShape(index);
  }
  w.batchedBodies.clear();
  w.batchedShapes.clear();  // no compound holds them any more
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  Impl& w = *impl_;
  uint32_t index;
  // The record freed last is reused first; the list of records grows only when none is free.
  if (!w.freeBodies.empty()) {
    index = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
    // Room for every record to come back, taken as records are made (a destroy in play must
    // not grow the free list).
    w.freeBodies.reserve(w.bodies.capacity());
    w.awake.reserve(w.bodies.capacity());
  }
  BodyRecord& b = w.bodies[index];
  // A new generation makes handles from the record's earlier use stale. When the counter wraps it
  // goes to 1, so a record in use does not have generation 0.
  b.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
  b.alive = true;
  b.mass = def.mass;
  // Written as a negated comparison so that NaN is caught as well; isfinite catches infinity.
  if (!(def.mass > 0.0f) || !std::isfinite(def.mass)) {
    Log::Error(Str("Physics: body mass ", def.mass, " must be positive; using 1"));
    b.mass = 1.0f;
  }
  b.kinematic = def.isKinematic;
  b.useGravity = def.useGravity;
  b.drag = std::max(0.0f, def.drag);
  b.angularDrag = std::max(0.0f, def.angularDrag);
  b.dampedDt = 0.0f;
  b.constraints = def.constraints;
  // An unknown layer falls back to 0 here, whereas SetBodyLayer refuses it and keeps the old one.
  b.layer = def.layer < kLayerCount ? def.layer : 0;
  b.userData = def.userData;
  b.autoContinuous = true;
  b.hasKinematicTarget = false;
  b.rebuildBatched = false;
  b.solidShapes.clear();
  b.triggerShapes.clear();
  b.joints.clear();
  // Joints are mostly made in play: their room is taken with the body. Recycled records keep it.
  if (b.joints.capacity() < kJointRoom) b.joints.reserve(kJointRoom);
  b.comOffset = btTransform::getIdentity();

  // No shape and no inertia yet: ApplyMassProperties supplies both before the body can enter the
  // world.
  b.rb = std::make_unique<btRigidBody>(b.mass, nullptr, nullptr, btVector3(0, 0, 0));
  // The way back from a Bullet object to its record: the index, the kind of object and the owning
  // world.
  b.rb->setUserIndex(static_cast<int>(index));
  b.rb->setUserIndex2(kBodyObject);
  b.rb->setUserPointer(&w);
  b.rb->setCollisionFlags(b.rb->getCollisionFlags() |
                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b.rb->setSleepingThresholds(w.def.linearSleepThreshold, w.def.angularSleepThreshold);
  // Set before ApplyMassProperties, which starts from the object's current pose. The offset is
  // still the identity, so the object's pose and the body's are the same here.
  b.rb->setWorldTransform(ToBt(def.pose));
  w.ApplyMassProperties(b);
  w.ApplyContinuous(b);
  // In a batch the body joins the world once, with its shapes, at the batch's end.
  if (w.batchingShapes) {
    // Queued even without shapes, since the rebuild at the batch's end is what puts the body into
    // the world.
    w.RebuildOrBatch(index);
  } else {
    w.ReAddBody(b);
  }
  if (!b.kinematic) {
    b.rb->setLinearVelocity(ToBt(def.linearVelocity));
    b.rb->setAngularVelocity(ToBt(def.angularVelocity));
  }
  w.CapturePoses(b, true);
  ++w.bodyCount;
  return w.BodyHandle(index);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  BodyRecord* b = w.Body(id);
  if (b == nullptr) return;
  // Before the body goes: Bullet constraints refer to their bodies directly and must not outlive
  // them.
  w.DetachJointsFrom(id.index);
  // Out of the world first: its pairs and manifolds go while its shapes still exist.
  w.TakeOut(*b);
  // Copied first: each shape's destroy takes it out of the body's lists.
  w.owned.assign(b->solidShapes.begin(), b->solidShapes.end());
  w.owned.insert(w.owned.end(), b->triggerShapes.begin(), b->triggerShapes.end());
  for (uint32_t shape : w.owned) w.DestroyShapeRecord(shape, false);
  b->rb.reset();
  b->compound.reset();
  b->solidShapes.clear();
  b->triggerShapes.clear();
  b->alive = false;
  w.freeBodies.push_back(id.index);
  --w.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId id) const {
  return impl_->Body(id) != nullptr;
}

// Captured whenever Bullet's transform changes (steps, teleports, rebuilds), so no matrix work.
Pose PhysicsWorld::GetPose(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? b->current : Pose{};
}

Pose PhysicsWorld::GetInterpolatedPose(BodyId id, float alpha) const {
  const BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return {};
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // The rotation takes the shorter way round. At alpha 0.25, a move from x = 0 to x = 4 is drawn
  // at x = 1.
  return Pose{glm::mix(b->previous.position, b->current.position, alpha),
              glm::slerp(b->previous.rotation, b->current.rotation, alpha)};
}

// Moves the object at once and leaves the body's velocities as they are, so a falling body keeps
// falling from its new place.
void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  BodyRecord* b = w.Body(id);
  if (b == nullptr) return;
  if (!Finite(pose.position)) {
    Log::Error("Physics: SetPose with a non-finite position; ignored");
    return;
  }
  const btTransform body = ToBt(Pose{pose.position, glm::normalize(pose.rotation)}) * b->comOffset;
  // A move still pending would otherwise carry the body off to its old target at the end of the
  // next step.
  b->hasKinematicTarget = false;
  b->rb->setWorldTransform(body);
  b->rb->setInterpolationWorldTransform(body);
  if (!b->kinematic) b->rb->activate(true);
  // Lets queries made before the next step find the body in its new place.
  w.world->updateSingleAabb(b->rb.get());
  w.CapturePoses(*b, true);
  if (!b->triggerShapes.empty()) w.SyncTriggers(*b);
}

// Only stores the target; of several calls before a step, the last one counts. A dynamic body has
// no such target and is teleported.
void PhysicsWorld::MoveKinematic(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  BodyRecord* b = w.Body(id);
  if (b == nullptr) return;
  if (!b->kinematic) {
    SetPose(id, pose);
    return;
  }
  if (!Finite(pose.position)) {
    Log::Error("Physics: MoveKinematic with a non-finite position; ignored");
    return;
  }
  // Reached during the next step (see BeginKinematicMoves), so what it pushes or holds by a
  // joint moves along with it instead of a step ahead.
  b->kinematicTarget = ToBt(Pose{pose.position, glm::normalize(pose.rotation)}) * b->comOffset;
  b->hasKinematicTarget = true;
  // Bodies hanging on this one by a joint must be awake to follow.
  for (uint32_t j : b->joints) {
    const JointRecord& joint = w.joints[j];
    // This body can be either end of the joint, so both ends are woken. A null handle, the world,
    // is skipped, and a kinematic body keeps its state that prevents sleep.
    if (BodyRecord* other = w.Body(joint.def.connectedBody)) other->rb->activate(true);
    if (BodyRecord* own = w.Body(joint.def.body)) own->rb->activate(true);
  }
}

// Bullet derives a kinematic body's velocity from its interpolation transform to its world
// transform. Keeping the body at its start pose and placing the interpolation transform one move
// behind gives the solver the right velocity at the right place; the body jumps to the target
// once the step is done.
void PhysicsWorld::Impl::BeginKinematicMoves() {
  for (BodyRecord& b : bodies) {
    if (!b.alive || !b.hasKinematicTarget) continue;
    const btTransform& now = b.rb->getWorldTransform();
    const btTransform& target = b.kinematicTarget;
    btTransform behind;
    // The point as far behind as the target is ahead: at x = 2 with a target of 5 it is -1, so
    // Bullet sees a move of 3 in this step.
    behind.setOrigin(now.getOrigin() * 2.0f - target.getOrigin());
    // The same mirroring for rotation: turning from behind to now equals turning from now to the
    // target. About one axis, 10 degrees with a target of 40 gives -20. The order of the factors
    // matters, as rotations do not commute.
    behind.setBasis(now.getBasis() * target.getBasis().inverse() * now.getBasis());
    b.rb->setInterpolationWorldTransform(behind);
  }
}

// To be called after the step that BeginKinematicMoves prepared. Both transforms end at the
// target, so a step without a new move derives no velocity, and the cleared flag makes each move
// act once.
void PhysicsWorld::Impl::FinishKinematicMoves() {
  for (BodyRecord& b : bodies) {
    if (!b.alive || !b.hasKinematicTarget) continue;
    b.hasKinematicTarget = false;
    b.rb->setWorldTransform(b.kinematicTarget);
    b.rb->setInterpolationWorldTransform(b.kinematicTarget);
    world->updateSingleAabb(b.rb.get());
  }
}

glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 v) {
  BodyRecord* b = impl_->Body(id);
  // A non-finite value is dropped silently, because one NaN in the solver would spread to whatever
  // the body touches.
  if (b == nullptr || b->kinematic || !Finite(v)) return;
  b->rb->setLinearVelocity(ToBt(v));
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 w) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->kinematic || !Finite(w)) return;
  b->rb->setAngularVelocity(ToBt(w));
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::GetPointVelocity(BodyId id, glm::vec3 point) const {
  const BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return glm::vec3(0.0f);
  // Bullet wants the arm from the centre of mass in world axes, and adds angular velocity cross
  // arm. Spinning at 2 about z, a point 3 along x gains 6 along y.
  return ToGlm(b->rb->getVelocityInLocalPoint(ToBt(point) - b->rb->getCenterOfMassPosition()));
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->kinematic || !Finite(force)) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->rb->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides forces and impulses by the mass, so multiplying first cancels it. In
      // VelocityChange, a value of 3 on a mass of 4 becomes an impulse of 12 and changes the speed
      // by 3.
      b->rb->applyCentralForce(f * b->mass);
      break;
    case ForceMode::Impulse:
      b->rb->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->rb->applyCentralImpulse(f * b->mass);
      break;
  }
  b->rb->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point, ForceMode mode) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->kinematic || !Finite(force) || !Finite(point)) return;
  const btVector3 rel = ToBt(point) - b->rb->getCenterOfMassPosition();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->rb->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      // The mass cancels for the straight motion only; how fast the body turns still depends on
      // its inertia and the arm.
      b->rb->applyForce(f * b->mass, rel);
      break;
    case ForceMode::Impulse:
      b->rb->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      b->rb->applyImpulse(f * b->mass, rel);
      break;
  }
  b->rb->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->kinematic || !Finite(torque)) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->rb->applyTorque(t);
      break;
    case ForceMode::Impulse:
      b->rb->applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Mass-independent: scale by the inertia so every body turns alike.
      const btVector3 inv = b->rb->getInvInertiaDiagLocal();
      const btMatrix3x3& basis = b->rb->getWorldTransform().getBasis();
      // A vector times the basis applies its transpose, which takes the torque from world axes to
      // the body's own, where the inertia is diagonal.
      btVector3 local = t * basis;
      local =
          btVector3(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                    inv.z() > 0 ? local.z() / inv.z() : 0);
      // Dividing by the inverse inertia multiplied by the inertia, which Bullet will divide out
      // again: 3 with an inverse of 0.5 becomes 6 and turns the body at 3. Axes with an inverse of
      // 0 cannot turn and get 0 rather than a division by zero.
      const btVector3 scaled = basis * local;
      if (mode == ForceMode::Acceleration) {
        b->rb->applyTorque(scaled);
      } else {
        b->rb->applyTorqueImpulse(scaled);
      }
      break;
    }
  }
  b->rb->activate(true);
}

float PhysicsWorld::GetMass(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error(Str("Physics: body mass ", mass, " must be positive; kept ", b->mass));
    return;
  }
  b->mass = mass;
  impl_->RebuildBodyShape(id.index);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b && b->kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->kinematic == kinematic) return;
  b->kinematic = kinematic;
  // A kinematic body gets its velocity from its moves, so what it had as a dynamic one must not go
  // on pushing others. The switch back to dynamic leaves the velocities alone.
  if (kinematic) {
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  impl_->RebuildBodyShape(id.index);
  // Its triggers pair differently as a kinematic body.
  for (uint32_t s : b->triggerShapes)
    impl_->world->refreshBroadphaseProxy(impl_->shapes[s].object.get());
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b && b->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->useGravity == use) return;
  b->useGravity = use;
  // Only remembered for a kinematic body; ReAddBody applies it when the body becomes dynamic.
  if (b->kinematic) return;
  b->rb->setFlags(use ? (b->rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                      : (b->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY));
  // The flag only stops the world from handing out its gravity. The body keeps its own copy, which
  // has to be changed too.
  b->rb->setGravity(use ? ToBt(impl_->def.gravity) : btVector3(0, 0, 0));
  b->rb->activate(true);
}

void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return;
  // Stored in the record only: nothing goes to Bullet in this call, and a sleeping body stays
  // asleep. Negative drag, which would speed the body up, becomes 0.
  b->drag = std::max(0.0f, drag);
  b->angularDrag = std::max(0.0f, angularDrag);
  b->dampedDt = 0.0f;
}

uint32_t PhysicsWorld::GetConstraints(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? b->constraints : 0;
}

void PhysicsWorld::SetConstraints(BodyId id, uint32_t constraints) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return;
  b->constraints = constraints;
  b->rb->setLinearFactor(FreezeFactor(constraints, kFreezePositionX));
  // The factor works on world axes, so freezing x stops turning about the world's x and not about
  // the body's own.
  b->rb->setAngularFactor(FreezeFactor(constraints, kFreezeRotationX));
  // Frozen axes stop at once rather than coasting on the velocity they had.
  b->rb->setLinearVelocity(b->rb->getLinearVelocity() * b->rb->getLinearFactor());
  b->rb->setAngularVelocity(b->rb->getAngularVelocity() * b->rb->getAngularFactor());
  b->rb->updateInertiaTensor();
}

uint32_t PhysicsWorld::GetBodyLayer(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? b->layer : 0;
}

void PhysicsWorld::SetBodyLayer(BodyId id, uint32_t layer) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->layer == layer) return;
  if (layer >= kLayerCount) {
    Log::Error(Str("Physics: body layer ", layer, " is outside 0..31; kept ", b->layer));
    return;
  }
  b->layer = layer;
  // Bullet filters pairs when boxes begin to overlap, so the proxy is made anew to have existing
  // overlaps judged by the new layer.
  impl_->world->refreshBroadphaseProxy(b->rb.get());
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? b->userData : 0;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  // A body that merely wants to sleep still counts as awake: Bullet waits until its whole island
  // is ready.
  return b && !b->kinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
  BodyRecord* b = impl_->Body(id);
  if (b != nullptr && !b->kinematic) b->rb->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr || b->kinematic) return;
  // Cleared so that the body does not resume its old motion when something wakes it.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::SetSleepThresholds(BodyId id, float linear, float angular) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return;
  const WorldDef& def = impl_->def;
  b->rb->setSleepingThresholds(linear > 0.0f ? linear : def.linearSleepThreshold,
                               angular > 0.0f ? angular : def.angularSleepThreshold);
}

void PhysicsWorld::SetContinuous(BodyId id, float sweptRadius, float motionThreshold) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return;
  // Makes ApplyContinuous leave these values alone in later rebuilds, until ResetContinuous.
  b->autoContinuous = false;
  b->rb->setCcdSweptSphereRadius(std::max(0.0f, sweptRadius));
  // Bullet tests the threshold to decide whether to sweep, so it is zeroed along with the radius.
  b->rb->setCcdMotionThreshold(sweptRadius > 0.0f ? std::max(0.0f, motionThreshold) : 0.0f);
}

void PhysicsWorld::ResetContinuous(BodyId id) {
  BodyRecord* b = impl_->Body(id);
  if (b == nullptr) return;
  b->autoContinuous = true;
  impl_->ApplyContinuous(*b);
}

float PhysicsWorld::GetSweptRadius(BodyId id) const {
  const BodyRecord* b = impl_->Body(id);
  return b ? b->rb->getCcdSweptSphereRadius() : 0.0f;
}

}  // namespace sky
