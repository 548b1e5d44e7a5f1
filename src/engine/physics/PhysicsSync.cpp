// The physics system's step: component changes into the world, one world step, body poses back
// into transforms, and the step's contact and trigger events out to the components.

#include <algorithm>

#include "engine/core/InPlaceSort.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ComponentDefs.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

namespace {

Pose WorldPose(const Transform& t) {
  return Pose{t.position(), t.rotation()};
}

// `written` and `writtenAt`: the pose asked for and the transform's change stamp then. Read back,
// the transform gives it within rounding, which every comparison with `written` tolerates; not
// reading it back leaves the world matrix to whoever reads next, and an interpolated body's step
// pose, overwritten by its drawn pose in the same frame, then never computes one.
void WritePose(RigidBody& body, const Pose& pose, Pose& written, uint64_t& writtenAt) {
  Transform& t = body.transform();
  t.SetPositionAndRotation(pose.position, pose.rotation);
  written = pose;
  writtenAt = t.changedAt();
}

// The objects told about a collider's contacts: its own, and its body's when that is another.
void TargetsOf(const Collider& c, std::vector<Ref<Component>>& out) {
  out.clear();
  for (const auto& component : c.gameObject().components()) out.emplace_back(component.get());
  const RigidBody* body = c.attachedRigidbody();
  if (body == nullptr || &body->gameObject() == &c.gameObject()) return;
  for (const auto& component : body->gameObject().components()) out.emplace_back(component.get());
}

template <class Call>
void Deliver(const std::vector<Ref<Component>>& targets, Call call) {
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (c != nullptr && c->isActiveAndEnabled()) call(*c);
  }
}

}  // namespace

void PhysicsSystem::OnFixedStep(float dt) {
  Flush();
  SyncBodies();
  SyncColliders();
  SyncJoints();
  Flush();  // anything a sync had to drop is rebuilt before the step
  world_.Step(dt);
  WriteBack();
  // The world and the transforms agree now; a query before anything else moves needs no sync.
  if (!pending_ && !hierarchyDirty_) syncedStamp_ = Transform::ChangeStamp();
  Dispatch();
}

void PhysicsSystem::SyncBodies() {
  for (const Ref<RigidBody>& ref : bodies_) {
    RigidBody* b = ref.get();
    if (b == nullptr || !world_.IsValid(b->rt_->body)) continue;
    const BodyId id = b->rt_->body;
    RigidBody::Applied& applied = b->rt_->applied;
    if (b->mass != applied.mass) {
      world_.SetMass(id, b->mass);
      b->mass = applied.mass = world_.GetMass(id);
    }
    if (b->isKinematic != applied.isKinematic) {
      world_.SetKinematic(id, b->isKinematic);
      applied.isKinematic = b->isKinematic;
    }
    if (b->useGravity != applied.useGravity) {
      world_.SetUseGravity(id, b->useGravity);
      applied.useGravity = b->useGravity;
    }
    if (b->drag != applied.drag || b->angularDrag != applied.angularDrag) {
      world_.SetDrag(id, b->drag, b->angularDrag);
      applied.drag = b->drag;
      applied.angularDrag = b->angularDrag;
    }
    if (b->sleepSpeed != applied.sleepSpeed || b->sleepAngularSpeed != applied.sleepAngularSpeed) {
      world_.SetSleepThresholds(id, b->sleepSpeed, b->sleepAngularSpeed);
      applied.sleepSpeed = b->sleepSpeed;
      applied.sleepAngularSpeed = b->sleepAngularSpeed;
    }
    if (b->constraints != applied.constraints) {
      world_.SetConstraints(id, b->constraints);
      applied.constraints = b->constraints;
    }
    if (b->continuous != applied.continuous) {
      if (b->continuous) {
        world_.ResetContinuous(id);
      } else {
        world_.SetContinuous(id, 0.0f, 0.0f);
      }
      applied.continuous = b->continuous;
    }
    const int layer = static_cast<int>(LayerOf(b->gameObject()));
    if (layer != applied.layer) {
      world_.SetBodyLayer(id, static_cast<uint32_t>(layer));
      applied.layer = layer;
    }
  }
  SyncBodyPoses();
}

// Moved by the game since physics last wrote it: kinematic bodies travel there during the next
// step, dynamic ones jump.
void PhysicsSystem::SyncBodyPoses() {
  for (const Ref<RigidBody>& ref : bodies_) {
    RigidBody* b = ref.get();
    if (b == nullptr) continue;
    RigidBody::Runtime& rt = b->rt_.value;
    const Transform& t = b->transform();
    if (t.changedAt() == rt.writtenAt || !world_.IsValid(rt.body)) continue;
    rt.writtenAt = t.changedAt();
    const Pose now = WorldPose(t);
    if (PoseNear(now, rt.lastWritten)) continue;
    if (b->isKinematic) {
      world_.MoveKinematic(rt.body, now);
    } else {
      world_.SetPose(rt.body, now);
    }
    rt.lastWritten = now;
  }
}

// A joint is anchored where its bodies are: both jump to their transforms first, so a handle
// placed on a grabbed part in the same frame holds it there instead of yanking it.
void PhysicsSystem::Teleport(RigidBody& b) {
  if (!world_.IsValid(b.rt_->body)) return;
  const Pose now = WorldPose(b.transform());
  world_.SetPose(b.rt_->body, now);
  b.rt_->lastWritten = now;
  b.rt_->writtenAt = b.transform().changedAt();
}

// Once per change: casts between two steps with nothing moved in between (the landing rays of
// every puppet, the touch ray) share one sync, and cost nothing per collider.
void PhysicsSystem::PrepareQuery() {
  Flush();
  const FieldStamps fields{GameObject::LayerStamp(), Collider::CenterStamp()};
  if (Transform::ChangeStamp() == syncedStamp_) {
    if (fields == syncedFields_) return;
    SyncColliderFields();
    syncedFields_ = fields;
    return;
  }
  SyncBodyPoses();
  SyncColliderPoses();
  syncedStamp_ = Transform::ChangeStamp();
  syncedFields_ = fields;
}

// After a SetLayer or SetCenter with nothing moved: two plain comparisons per collider, the
// handle is checked only for one that changed.
void PhysicsSystem::SyncColliderFields() {
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
    if (c == nullptr) continue;
    const Collider::Runtime& rt = c->rt_.value;
    if (c->gameObject().layer == int(rt.built.layer) && c->center == rt.lastCenter) continue;
    if (world_.IsValid(rt.shape)) SyncColliderPose(*c);
  }
}

Collider::Runtime::Inputs PhysicsSystem::InputsOf(const Collider& c) {
  Collider::Runtime::Inputs in;
  in.shape = c.shape;
  in.size = c.size;
  in.radius = c.radius;
  in.height = c.height;
  in.friction = c.friction;
  in.bounciness = c.bounciness;
  in.direction = c.direction;
  in.flags = (c.isTrigger ? 1u : 0u) | (c.touchable ? 2u : 0u);
  in.mesh = c.mesh.get();
  return in;
}

void PhysicsSystem::SyncColliders() {
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
    if (c == nullptr) continue;
    Collider::Runtime& rt = c->rt_.value;
    const Collider::Runtime::Inputs inputs = InputsOf(*c);
    // The scale only changes with the transform.
    const uint64_t movedAt = c->transform().changedAt();
    if (!(inputs == rt.inputs) || movedAt != rt.scaleAt) {
      if (!world_.IsValid(rt.shape)) continue;
      rt.scaleAt = movedAt;
      const glm::vec3 scale = c->transform().lossyScale();
      if (!(inputs == rt.inputs) || !ScaleNear(scale, rt.inputScale)) {
        if (!SyncColliderSetup(*c)) continue;
        rt.inputs = inputs;
        rt.inputScale = scale;
      }
    }
    SyncColliderPose(*c);
  }
}

// False when the shape changed and was dropped for the flush before the step to rebuild.
bool PhysicsSystem::SyncColliderSetup(Collider& c) {
  ShapeDef wanted = MakeShapeDef(c, c.rt_->fromFields, false);
  ShapeDef& built = c.rt_->built;
  if (!SameGeometry(wanted, built)) {
    DropCollider(c);
    return false;
  }
  if (wanted.friction != built.friction || wanted.bounciness != built.bounciness) {
    world_.SetShapeMaterial(c.rt_->shape, wanted.friction, wanted.bounciness);
    built.friction = wanted.friction;
    built.bounciness = wanted.bounciness;
  }
  return true;
}

void PhysicsSystem::SyncColliderPoses() {
  for (const Ref<Collider>& ref : colliders_) {
    if (Collider* c = ref.get()) SyncColliderPose(*c);
  }
}

// The object's layer; and static colliders follow their transforms, colliders on a body's child
// objects follow theirs relative to the body. One on the body's own object moves with the body.
// Nothing to read while the layer, the centre and the transform stay as they were.
bool PhysicsSystem::SyncColliderPose(Collider& c) {
  Collider::Runtime& rt = c.rt_.value;
  const uint64_t movedAt = c.transform().changedAt();
  const GameObject& go = c.gameObject();
  if (movedAt == rt.poseAt && uint32_t(go.layer) == rt.built.layer && c.center == rt.lastCenter) {
    return false;
  }
  if (!world_.IsValid(rt.shape)) return false;
  const uint32_t layer = LayerOf(go);
  if (layer != rt.built.layer) {
    world_.SetShapeLayer(rt.shape, layer);
    rt.built.layer = layer;
  }
  rt.poseAt = movedAt;
  RigidBody* owner = rt.owner.get();
  if (owner != nullptr && &owner->gameObject() == &go && c.center == rt.lastCenter) return false;
  const Pose pose = owner ? LocalPoseIn(c, owner->transform()) : WorldPoseOf(c);
  rt.lastCenter = c.center;
  if (PoseNear(pose, rt.builtPose)) return false;
  world_.SetShapeLocalPose(rt.shape, pose);
  rt.builtPose = pose;
  return true;
}

ConfigurableJoint::Runtime::Inputs PhysicsSystem::InputsOf(const ConfigurableJoint& j) {
  ConfigurableJoint::Runtime::Inputs in;
  in.anchor = j.anchor;
  in.connectedAnchor = j.connectedAnchor;
  in.axis = j.axis;
  in.secondaryAxis = j.secondaryAxis;
  in.targetPosition = j.targetPosition;
  in.targetRotation = j.targetRotation;
  in.motions[0] = j.xMotion;
  in.motions[1] = j.yMotion;
  in.motions[2] = j.zMotion;
  in.motions[3] = j.angularXMotion;
  in.motions[4] = j.angularYMotion;
  in.motions[5] = j.angularZMotion;
  in.limits[0] = j.linearLimit;
  in.limits[1] = j.lowAngularXLimit;
  in.limits[2] = j.highAngularXLimit;
  in.limits[3] = j.angularYLimit;
  in.limits[4] = j.angularZLimit;
  in.drives[0] = j.xDrive;
  in.drives[1] = j.yDrive;
  in.drives[2] = j.zDrive;
  in.drives[3] = j.angularXDrive;
  in.drives[4] = j.angularYZDrive;
  in.flags = (j.autoConfigureConnectedAnchor ? 1u : 0u) | (j.enableCollision ? 2u : 0u);
  return in;
}

// True when a field or the object's scale may have changed since the joint was last compared.
bool PhysicsSystem::JointInputsChanged(ConfigurableJoint& j) {
  ConfigurableJoint::Runtime& rt = j.rt_.value;
  if (!(InputsOf(j) == rt.inputs)) return true;
  const Transform& t = j.transform();
  // The scale only reaches the settings through the own anchor (a limb's is its origin).
  if (t.changedAt() == rt.scaleAt || j.anchor == glm::vec3(0.0f)) return false;
  rt.scaleAt = t.changedAt();
  return !ScaleNear(t.lossyScale(), rt.scale);
}

// The joint's fields and scale as compared now (after a connection read back its anchor).
void PhysicsSystem::NoteJointInputs(ConfigurableJoint& j) {
  ConfigurableJoint::Runtime& rt = j.rt_.value;
  rt.inputs = InputsOf(j);
  rt.scale = j.transform().lossyScale();
  rt.scaleAt = j.transform().changedAt();
}

void PhysicsSystem::SyncJoints() {
  for (const Ref<ConfigurableJoint>& ref : joints_) {
    ConfigurableJoint* j = ref.get();
    if (j == nullptr || !world_.IsValid(j->rt_->joint)) continue;
    RigidBody* own = j->rt_->own.get();
    if (own == nullptr || own->rt_->body != j->rt_->ownBody) {
      DropJoint(*j);
      continue;
    }
    if (SyncJointConnection(*j, *own) || JointInputsChanged(*j)) SyncJointSettings(*j);
  }
}

// False when the joint still holds the body it was built with (or none, as then).
bool PhysicsSystem::SyncJointConnection(ConfigurableJoint& j, RigidBody& own) {
  const RigidBody* other = j.connectedBody.get();
  const BodyId connected =
      other && other != &own && world_.IsValid(other->rt_->body) ? other->rt_->body : BodyId{};
  if (connected == world_.GetJointDef(j.rt_->joint)->connectedBody &&
      j.connectedBody.id() == j.rt_->connectedRef) {
    return false;
  }
  Teleport(own);
  if (RigidBody* o = j.connectedBody.get(); o && connected) Teleport(*o);
  world_.SetJointConnectedBody(j.rt_->joint, connected);
  j.rt_->connectedRef = j.connectedBody.id();
  ReadBackAnchor(j);
  return true;
}

// A changed setting rebuilds the joint at the next flush; changed targets go in at once.
void PhysicsSystem::SyncJointSettings(ConfigurableJoint& j) {
  const JointId id = j.rt_->joint;
  const JointDef wanted = MakeJointDef(j);
  if (!SameJointSettings(wanted, j.rt_->built)) {
    DropJoint(j);
    return;
  }
  if (wanted.targetPosition != j.rt_->built.targetPosition) {
    world_.SetJointTargetPosition(id, wanted.targetPosition);
    j.rt_->built.targetPosition = wanted.targetPosition;
  }
  if (wanted.targetRotation != j.rt_->built.targetRotation) {
    world_.SetJointTargetRotation(id, wanted.targetRotation);
    j.rt_->built.targetRotation = wanted.targetRotation;
  }
  NoteJointInputs(j);
}

// Only the bodies the step moved: a sleeping body has not moved since it was last written.
void PhysicsSystem::WriteBack() {
  SortBodies();
  CollectAwake();
  for (const Ref<RigidBody>& ref : awake_) {
    RigidBody* b = ref.get();
    const Pose pose = world_.GetPose(b->rt_->body);
    if (PoseNear(pose, b->rt_->lastWritten)) continue;
    WritePose(*b, pose, b->rt_->lastWritten, b->rt_->writtenAt);
  }
}

// The components of the step's awake bodies, parents before children so that a child's world
// pose is final when written. O(awake bodies), plus their sort when bodies are nested.
void PhysicsSystem::CollectAwake() {
  awake_.clear();
  for (const BodyId id : world_.AwakeBodies()) {
    if (RigidBody* b = BodyOf(id)) awake_.emplace_back(b);
  }
  if (!nestedBodies_) return;
  StableSortInPlace(awake_.begin(), awake_.end(),
                    [](const Ref<RigidBody>& a, const Ref<RigidBody>& b) {
                      return a->rt_->depth < b->rt_->depth;
                    });
}

void PhysicsSystem::OnBeforeUpdate() {
  // Drawn poses are physics's own writes (lastWritten follows them): they need no query sync.
  const bool synced = Transform::ChangeStamp() == syncedStamp_;
  const float alpha = static_cast<float>(scene_.clock().fixedInterpolation());
  // A body asleep through the last step sits at its pose after it: already written.
  for (const Ref<RigidBody>& ref : awake_) {
    RigidBody* b = ref.get();  // destroyed since the step: empty
    if (b == nullptr) continue;
    if (b->interpolation != RigidbodyInterpolation::Interpolate || b->isKinematic) continue;
    const BodyId id = b->rt_->body;
    if (!world_.IsValid(id) || world_.IsSleeping(id)) continue;
    const Pose pose = world_.GetInterpolatedPose(id, alpha);
    if (PoseNear(pose, b->rt_->lastWritten)) continue;
    WritePose(*b, pose, b->rt_->lastWritten, b->rt_->writtenAt);
  }
  if (synced) syncedStamp_ = Transform::ChangeStamp();
}

void PhysicsSystem::Dispatch() {
  if (world_.ContactBegins().empty() && world_.ContactEnds().empty() &&
      world_.TriggerBegins().empty() && world_.TriggerEnds().empty()) {
    return;
  }
  DispatchLists fresh;
  DispatchLists& lists = dispatching_ ? fresh : dispatchLists_;
  const bool outer = !dispatching_;
  dispatching_ = true;
  // Copied first: handlers may create or destroy colliders, or query the world.
  lists.begins.assign(world_.ContactBegins().begin(), world_.ContactBegins().end());
  lists.ends.assign(world_.ContactEnds().begin(), world_.ContactEnds().end());
  lists.enters.assign(world_.TriggerBegins().begin(), world_.TriggerBegins().end());
  lists.exits.assign(world_.TriggerEnds().begin(), world_.TriggerEnds().end());
  DeliverEvents(lists);
  if (outer) dispatching_ = false;
}

void PhysicsSystem::DeliverEvents(DispatchLists& lists) {
  const std::vector<ContactBeginEvent>& begins = lists.begins;
  const std::vector<ShapePairEvent>& ends = lists.ends;
  const std::vector<ShapePairEvent>& enters = lists.enters;
  const std::vector<ShapePairEvent>& exits = lists.exits;
  std::vector<Ref<Component>>& targets = lists.targets;
  auto side = [&](ShapeId self, ShapeId other, const ContactBeginEvent* e, float sign, bool exit) {
    Collider* mine = ColliderOf(self);
    Collider* theirs = ColliderOf(other);
    if (mine == nullptr || theirs == nullptr) return;
    Collision collision;
    collision.collider = theirs;
    RigidBody* body = theirs->attachedRigidbody();
    collision.rigidbody = body;
    collision.gameObject = &theirs->gameObject();
    collision.transform = body ? &body->transform() : &theirs->transform();
    collision.contact.thisCollider = mine;
    collision.contact.otherCollider = theirs;
    if (e != nullptr) {
      collision.relativeVelocity = sign * e->relativeVelocity;
      collision.contact.point = e->point;
      collision.contact.normal = sign * e->normal;
    }
    TargetsOf(*mine, targets);
    Deliver(targets, [&](Component& c) {
      if (exit) {
        c.OnCollisionExit(collision);
      } else {
        c.OnCollisionEnter(collision);
      }
    });
  };
  for (const ContactBeginEvent& e : begins) {
    side(e.a, e.b, &e, 1.0f, false);
    side(e.b, e.a, &e, -1.0f, false);
  }
  for (const ShapePairEvent& e : ends) {
    side(e.a, e.b, nullptr, 1.0f, true);
    side(e.b, e.a, nullptr, 1.0f, true);
  }

  auto overlap = [&](ShapeId self, ShapeId other, bool exit) {
    Collider* mine = ColliderOf(self);
    Collider* theirs = ColliderOf(other);
    if (mine == nullptr || theirs == nullptr) return;
    const Ref<Collider> keep(theirs);
    TargetsOf(*mine, targets);
    Deliver(targets, [&](Component& c) {
      if (Collider* o = keep.get()) {
        if (exit) {
          c.OnTriggerExit(*o);
        } else {
          c.OnTriggerEnter(*o);
        }
      }
    });
  };
  for (const ShapePairEvent& e : enters) {
    overlap(e.a, e.b, false);
    overlap(e.b, e.a, false);
  }
  for (const ShapePairEvent& e : exits) {
    overlap(e.a, e.b, true);
    overlap(e.b, e.a, true);
  }
}

}  // namespace sky
