// and joints in the world (lazily, in one pass before the next step or query).

#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/InPlaceSort.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ComponentDefs.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/RefList.h"

namespace sky {

PhysicsSystem::PhysicsSystem(Scene& scene, const WorldDef& def) : scene_(scene), world_(def) {
  constexpr size_t kEvents = 256;  // a busy platform's events of one step
  dispatchLists_.begins.reserve(kEvents);
  dispatchLists_.ends.reserve(kEvents);
  dispatchLists_.enters.reserve(kEvents);
  dispatchLists_.exits.reserve(kEvents);
  dispatchLists_.targets.reserve(64);
  rayHits_.reserve(32);
  awake_.reserve(kEvents);  // a ray down through a ragdoll's parts, a prop and the ground
  touchToken_ = scene_.input().AddHitTester(kTouchPriority, [this](glm::vec2 point) {
    TouchHit hit;
    hit.object = PickObject(point);
    return hit;
  });
}

PhysicsSystem::~PhysicsSystem() {
  // The tester holds a bare pointer to this system and must be gone before the system is.
  scene_.input().RemoveHitTester(touchToken_);
}

// Finds the scene's system or adds it on first use; Current only looks.
PhysicsSystem& PhysicsSystem::Of(Scene& scene) {
  if (PhysicsSystem* existing = scene.GetSystem<PhysicsSystem>()) return *existing;
  return scene.AddSystem<PhysicsSystem>(scene);
}

PhysicsSystem* PhysicsSystem::Current() {
  Scene* scene = Scene::Current();
  return scene ? scene->GetSystem<PhysicsSystem>() : nullptr;
}

// Maps a handle from a hit or event back to its component. Entries in shapeOwners_ are not cleared
// when a shape is dropped, so a slot alone proves nothing: the collider must still exist and must
// itself hold this very handle. A collider since rebuilt under another handle gives null.
Collider* PhysicsSystem::ColliderOf(ShapeId shape) const {
  if (!world_.IsValid(shape) || shape.index >= shapeOwners_.size()) return nullptr;
  Collider* c = shapeOwners_[shape.index].get();
  return c && c->rt_->shape == shape ? c : nullptr;
}

// The same three checks as ColliderOf, for bodies.
RigidBody* PhysicsSystem::BodyOf(BodyId body) const {
  if (!world_.IsValid(body) || body.index >= bodyOwners_.size()) return nullptr;
  RigidBody* b = bodyOwners_[body.index].get();
  return b && b->rt_->body == body ? b : nullptr;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsSystem::Add(RigidBody& body) {
  if (body.rt_->registered) return;
  body.rt_->registered = true;
  AppendToRefList(bodies_, &body);
  // A new body can come between existing colliders and their former owner, or claim static ones
  // below it, so the flush must look at every collider's owner again. The list also loses its
  // parents-first order.
  pending_ = hierarchyDirty_ = bodiesUnsorted_ = true;
}

void PhysicsSystem::Remove(RigidBody& body) {
  if (!body.rt_->registered) return;
  body.rt_->registered = false;
  EraseFromRefList(bodies_, &body);
  // Its shapes go with it; the colliders that are still live become static or join another
  // body at the next flush.
  world_.DestroyBody(body.rt_->body);
  body.rt_->body = {};
  pending_ = hierarchyDirty_ = true;
}

// Only queues the collider; the shape is made at the next flush, from the fields as they are by
// then. The flag makes a second Add harmless.
void PhysicsSystem::Add(Collider& collider) {
  if (collider.rt_->registered) return;
  collider.rt_->registered = true;
  AppendToRefList(colliders_, &collider);
  pending_ = true;
}

void PhysicsSystem::Remove(Collider& collider) {
  if (!collider.rt_->registered) return;
  collider.rt_->registered = false;
  EraseFromRefList(colliders_, &collider);
  // Taken off the list first, so the flush that this drop asks for does not build the shape again.
  DropCollider(collider);
}

void PhysicsSystem::Add(ConfigurableJoint& joint) {
  if (joint.rt_->registered) return;
  joint.rt_->registered = true;
  AppendToRefList(joints_, &joint);
  pending_ = true;
}

void PhysicsSystem::Remove(ConfigurableJoint& joint) {
  if (!joint.rt_->registered) return;
  joint.rt_->registered = false;
  EraseFromRefList(joints_, &joint);
  DropJoint(joint);
}

void PhysicsSystem::ReserveForScene(int spare) {
  int bodies = 0, shapes = 0, joints = 0;
  for (GameObject* root : scene_.roots()) {
    root->ForEachComponentInChildren<RigidBody>([&](RigidBody*) { ++bodies; }, true);
    root->ForEachComponentInChildren<Collider>([&](Collider*) { ++shapes; }, true);
    root->ForEachComponentInChildren<ConfigurableJoint>([&](ConfigurableJoint*) { ++joints; },
                                                        true);
  }
  bodies += spare;
  shapes += spare;
  joints += spare;
  world_.Reserve(bodies, shapes, joints);
  bodies_.reserve(size_t(bodies));
  awake_.reserve(size_t(bodies));
  colliders_.reserve(size_t(shapes));
  joints_.reserve(size_t(joints));
  if (bodyOwners_.size() < size_t(bodies)) bodyOwners_.resize(size_t(bodies));
  if (shapeOwners_.size() < size_t(shapes)) shapeOwners_.resize(size_t(shapes));
}

// ---- building ------------------------------------------------------------------------------

void PhysicsSystem::Flush() {
  // Brings the world in line with the registered components: bodies first, since shapes attach to
  // them, then shapes, then joints, which need their bodies in place. Costs two flag tests when
  // nothing is waiting.
  if (!pending_ && !hierarchyDirty_) return;
  // Lowered before the work, so a drop made during the flush raises it again and is not forgotten.
  pending_ = false;
  // Numbers this flush; CreateBody stamps it on new bodies and BuildJoint compares it.
  ++flushes_;
  // New bodies join the world with their shapes, once, when the batch ends.
  world_.BeginShapeBatch();
  for (const Ref<RigidBody>& ref : bodies_) {
    RigidBody* b = ref.get();
    if (b && !world_.IsValid(b->rt_->body)) CreateBody(*b);
  }
  // Placed between bodies and shapes: the new owners already exist, and colliders dropped here are
  // rebuilt under them by the loop below, in the same flush.
  if (hierarchyDirty_) {
    hierarchyDirty_ = false;
    bodiesUnsorted_ = true;
    ReattachColliders();
  }
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
    // An invalid handle covers both a collider never built and one dropped since.
    if (c && !world_.IsValid(c->rt_->shape)) BuildCollider(*c);
  }
  // Also closes the batch that DropCollider leaves open.
  world_.EndShapeBatch();
  for (const Ref<ConfigurableJoint>& ref : joints_) {
    ConfigurableJoint* j = ref.get();
    // A joint that BuildJoint turns down stays invalid and is tried again at each later flush.
    if (j && !world_.IsValid(j->rt_->joint)) BuildJoint(*j);
  }
}

void PhysicsSystem::CreateBody(RigidBody& b) {
  Transform& t = b.transform();
  BodyDef def;
  def.pose = Pose{t.position(), t.rotation()};
  def.mass = b.mass;
  def.isKinematic = b.isKinematic;
  def.useGravity = b.useGravity;
  def.drag = b.drag;
  def.angularDrag = b.angularDrag;
  def.constraints = b.constraints;
  def.layer = LayerOf(b.gameObject(), true);
  b.rt_->body = world_.CreateBody(def);
  if (!b.continuous) world_.SetContinuous(b.rt_->body, 0.0f, 0.0f);
  world_.SetSleepThresholds(b.rt_->body, b.sleepSpeed, b.sleepAngularSpeed);
  b.rt_->applied = RigidBody::Applied{world_.GetMass(b.rt_->body),
                                      b.drag,
                                      b.angularDrag,
                                      b.sleepSpeed,
                                      b.sleepAngularSpeed,
                                      b.useGravity,
                                      b.isKinematic,
                                      b.continuous,
                                      b.constraints,
                                      int(def.layer)};
  b.mass = b.rt_->applied.mass;
  b.rt_->lastWritten = def.pose;
  b.rt_->writtenAt = t.changedAt();
  b.rt_->madeInFlush = flushes_;
  const uint32_t index = b.rt_->body.index;
  if (bodyOwners_.size() <= index) bodyOwners_.resize(index + 1);
  bodyOwners_[index] = &b;
  if (awake_.capacity() < bodyOwners_.size()) awake_.reserve(bodyOwners_.capacity());
}

// The nearest live RigidBody on the collider's object or up its parents.
static RigidBody* OwnerOf(const Collider& c) {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    // A disabled body is passed over and the search goes on upwards, so the collider joins the
    // next enabled one. With none left it is static.
    RigidBody* rb = t->gameObject().GetComponent<RigidBody>();
    if (rb != nullptr && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

// Drops just the shapes whose owner is no longer the one they were built under. A static prop that
// was made a child of a body had a null owner and now finds that body, so it is rebuilt; a
// collider that moved together with its body is left alone.
void PhysicsSystem::ReattachColliders() {
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
    if (c == nullptr || !world_.IsValid(c->rt_->shape)) continue;
    if (OwnerOf(*c) != c->rt_->owner.get()) DropCollider(*c);
  }
}

void PhysicsSystem::BuildCollider(Collider& c) {
  RigidBody* owner = OwnerOf(c);
  if (owner != nullptr && !world_.IsValid(owner->rt_->body)) CreateBody(*owner);
  ShapeDef def = MakeShapeDef(c, c.rt_->fromFields, true);
  def.local = owner ? LocalPoseIn(c, owner->transform()) : WorldPoseOf(c);
  c.rt_->shape = world_.CreateShape(owner ? owner->rt_->body : BodyId{}, def);
  c.rt_->owner = owner;
  c.rt_->built = def;  // as asked for, so the next step's comparison sees no change
  c.rt_->builtPose = def.local;
  c.rt_->poseAt = c.rt_->scaleAt = c.transform().changedAt();
  c.rt_->lastCenter = c.center;
  c.rt_->inputs = InputsOf(c);
  c.rt_->inputScale = c.transform().lossyScale();
  const uint32_t index = c.rt_->shape.index;
  if (shapeOwners_.size() <= index) shapeOwners_.resize(index + 1);
  shapeOwners_[index] = &c;
}

void PhysicsSystem::DropCollider(Collider& c) {
  // The body's rebuild waits for the next flush (every step and query flushes first), so an
  // unload that takes a body's colliders and then the body rebuilds nothing.
  world_.BeginShapeBatch();
  world_.DestroyShape(c.rt_->shape);
  // The empty handle is what makes the next flush rebuild the collider, provided it is still
  // registered.
  c.rt_->shape = {};
  c.rt_->owner = nullptr;
  pending_ = true;
}

void PhysicsSystem::BuildJoint(ConfigurableJoint& j) {
  RigidBody* own = j.GetComponent<RigidBody>();
  if (own == nullptr || !own->isActiveAndEnabled() || !world_.IsValid(own->rt_->body)) {
    if (!j.rt_->reported) {
      Log::Error(Str("Physics: ConfigurableJoint on '", j.gameObject().name,
                     "' needs an enabled RigidBody on the same object; the joint does nothing"));
      j.rt_->reported = true;
    }
    return;
  }
  j.rt_->reported = false;
  RigidBody* other = j.connectedBody.get();
  if (other == own) {
    Log::Error(Str("Physics: ConfigurableJoint on '", j.gameObject().name,
                   "' is connected to its own body; holding on to the world instead"));
    other = nullptr;
  }
  // A body made in this flush is where its transform is: moving it there again would only
  // update its broadphase box.
  if (own->rt_->madeInFlush != flushes_) Teleport(*own);
  if (other != nullptr && other->rt_->madeInFlush != flushes_) Teleport(*other);
  JointDef def = MakeJointDef(j);
  def.body = own->rt_->body;
  def.connectedBody = other && world_.IsValid(other->rt_->body) ? other->rt_->body : BodyId{};
  if (def.connectedBody) def.connectedAnchor *= SafeScale(other->transform().lossyScale());
  j.rt_->joint = world_.CreateJoint(def);
  if (j.rt_->solverIterations > 0) {
    world_.SetJointSolverIterations(j.rt_->joint, j.rt_->solverIterations);
  }
  j.rt_->ownBody = def.body;
  j.rt_->own = own;
  j.rt_->connectedRef = j.connectedBody.id();
  j.rt_->built = def;
  ReadBackAnchor(j);
}

// Dropping is also how changed settings are applied: SyncJoints drops the joint, and the second
// flush in OnFixedStep builds it from the current fields before the same step runs.
void PhysicsSystem::DropJoint(ConfigurableJoint& j) {
  world_.DestroyJoint(j.rt_->joint);
  j.rt_->joint = {};
  pending_ = true;
}

// With an auto-configured anchor the world chose the connected anchor; keep the field in step.
void PhysicsSystem::ReadBackAnchor(ConfigurableJoint& j) {
  const JointDef* def = world_.GetJointDef(j.rt_->joint);
  // A connected anchor set by hand belongs to the game and is not overwritten.
  if (def == nullptr || !j.autoConfigureConnectedAnchor) return;
  RigidBody* other = BodyOf(def->connectedBody);
  // Undoes the scaling done in BuildJoint: 1.0 in the world is 0.5 on an object scaled by 2.
  j.connectedAnchor = other ? def->connectedAnchor / SafeScale(other->transform().lossyScale())
                            : def->connectedAnchor;
  // Kept in the world's scaled units, as BuildJoint stored it, not in the field's.
  j.rt_->built.connectedAnchor = def->connectedAnchor;
}

void PhysicsSystem::SortBodies() {
  if (!bodiesUnsorted_) return;
  bodiesUnsorted_ = false;
  std::erase_if(bodies_, [](const Ref<RigidBody>& r) { return !r; });
  nestedBodies_ = false;
  for (const Ref<RigidBody>& ref : bodies_) {
    int depth = 0;
    for (const Transform* t = ref->transform().parent(); t != nullptr; t = t->parent()) {
      ++depth;
      if (!nestedBodies_ && t->gameObject().GetComponent<RigidBody>()) nestedBodies_ = true;
    }
    ref->rt_->depth = depth;
  }
  StableSortInPlace(bodies_.begin(), bodies_.end(),
                    [](const Ref<RigidBody>& a, const Ref<RigidBody>& b) {
                      return a->rt_->depth < b->rt_->depth;
                    });
}

}  // namespace sky
