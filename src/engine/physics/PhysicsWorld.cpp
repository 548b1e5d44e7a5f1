/*
 * Runs a Bullet dynamics world: sets it up, steps it and turns its contact manifolds into lists of
 * contact and trigger pairs that began or ended. Collision objects carry their world in the user
 * pointer, their kind in user index 2 and a record index in the user index; the pair filter, the
 * material callback and the event code find their records through these. Step snapshots
 * velocities, simulates, captures awake bodies and then collects events, in that order. The next
 * step rebuilds the lists, so they must be read in between.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/WorldInternal.h"

namespace sky {

namespace {

// How a collision object takes part in pairing.
struct PairInfo {
  uint32_t layer = 0;
  uint32_t owner = UINT32_MAX;  // body record, or none for static shapes
  bool movesDynamically = false;
  bool trigger = false;
  bool solidless = false;  // a body without solid shapes
};

// The object must belong to w: its user index is used unchecked, into bodies for a body object and
// into shapes for a static or trigger one. An unknown kind keeps the defaults, layer 0 and no
// owner.
PairInfo Classify(const PhysicsWorld::Impl& w, const btCollisionObject* o) {
  PairInfo info;
  const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
  switch (o->getUserIndex2()) {
    case kBodyObject: {
      const BodyRecord& b = w.bodies[index];
      info.layer = b.layer;
      info.owner = index;
      info.movesDynamically = !b.kinematic;
      info.solidless = b.solidShapes.empty();
      break;
    }
    case kStaticObject:
      info.layer = w.shapes[index].def.layer;
      break;
    case kTriggerObject: {
      const ShapeRecord& s = w.shapes[index];
      info.layer = s.def.layer;
      info.trigger = true;
      info.owner = s.body;
      // A trigger without a body keeps owner UINT32_MAX and counts as not moving.
      if (s.body != UINT32_MAX) info.movesDynamically = !w.bodies[s.body].kinematic;
      break;
    }
    default:
      break;
  }
  return info;
}

// Decides which broadphase pairs exist at all: the layer matrix, a body against its own
// triggers, and the pairs that can neither move nor report (static or kinematic against static
// or kinematic, unless a trigger on a body is involved).
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& world) : world_(world) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // The user pointer is compared before Classify, which would otherwise index this world's
    // records with a foreign object's number.
    if (o0->getUserPointer() != &world_ || o1->getUserPointer() != &world_) return false;
    const PairInfo a = Classify(world_, o0);
    const PairInfo b = Classify(world_, o1);
    // Only the body object itself is dropped here. Its triggers are collision objects of their own
    // and still pair.
    if (a.solidless || b.solidless) return false;
    if (!world_.layers.Collide(a.layer, b.layer)) return false;
    if (a.owner != UINT32_MAX && a.owner == b.owner) return false;
    // Neither side has a body, so nothing can move into the other: static geometry against a
    // static trigger ends here.
    if (a.owner == UINT32_MAX && b.owner == UINT32_MAX) return false;
    // A kinematic body against a static wall is dropped, but the same body against a static
    // trigger passes, because one side is a trigger and the other has an owner.
    if (!a.trigger && !b.trigger && !a.movesDynamically && !b.movesDynamically) return false;
    return true;
  }

 private:
  const PhysicsWorld::Impl& world_;
};

// Friction and bounciness of a new contact point: the average of the two shapes' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  const btCollisionObject* o0 = w0->getCollisionObject();
  const btCollisionObject* o1 = w1->getCollisionObject();
  const auto* world = static_cast<const PhysicsWorld::Impl*>(o0->getUserPointer());
  // Returning early leaves the friction and restitution that Bullet worked out itself before this
  // callback.
  if (world == nullptr || world != o1->getUserPointer()) return false;
  const ShapeRecord* s0 = world->Shape(world->ShapeOf(o0, index0));
  const ShapeRecord* s1 = world->Shape(world->ShapeOf(o1, index1));
  if (s0 == nullptr || s1 == nullptr) return false;
  // Replaces Bullet's default, the product of the two: frictions 0.6 and 0.2 give 0.4 here instead
  // of 0.12.
  cp.m_combinedFriction = 0.5f * (s0->def.friction + s1->def.friction);
  cp.m_combinedRestitution = 0.5f * (s0->def.bounciness + s1->def.bounciness);
  return true;
}

// Velocity of a world point fixed to the body, v + w x r, from the values Step saved before
// simulating. Spinning at 2 rad/s about Z, a point 0.5 along X from the centre of mass moves at 1
// along Y.
glm::vec3 PointVelocity(const BodyRecord& b, const btVector3& point) {
  return ToGlm(b.stepLinear + b.stepAngular.cross(point - b.stepCom));
}

}  // namespace

PhysicsWorld::Impl::Impl(const WorldDef& d) : def(d) {
  world =
      std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
  filter = std::make_unique<PairFilter>(*this);
  // With a callback set, Bullet asks it instead of comparing the proxies' group and mask bits.
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  world->setGravity(ToBt(def.gravity));
  // Static shapes update their boxes when moved; only active objects need it every step.
  world->setForceUpdateAllAabbs(false);
  // Room for a busy platform's contact events up front, so steps do not grow them in play.
  constexpr size_t kEvents = 256;
  contactBegins.reserve(kEvents);
  contactEnds.reserve(kEvents);
  triggerBegins.reserve(kEvents);
  triggerEnds.reserve(kEvents);
  began.reserve(kEvents);
  ended.reserve(kEvents);
  tracker.Reserve(4 * kEvents);
  batchedBodies.reserve(kEvents);
  batchedShapes.reserve(kEvents);
  awake.reserve(kEvents);
  btContactSolverInfo& info = world->getSolverInfo();
  info.m_numIterations = def.solverIterations > 0 ? def.solverIterations : 10;
  world->getDispatchInfo().m_useContinuous = true;
  // Both this and the callback below are Bullet globals, shared by every world in the process: the
  // world built last sets the sleep time for all of them.
  gDeactivationTime = def.sleepTime > 0.0f ? def.sleepTime : 1.0f;
  gContactAddedCallback = CombineMaterials;
  // The null user pointer makes the anchor fail the world checks in the filter, the material
  // callback and ShapeOf, so it never pairs or reports events.
  worldAnchor.setUserPointer(nullptr);
}

PhysicsWorld::Impl::~Impl() {
  // Constraints refer to their bodies, so they leave the world first.
  for (JointRecord& j : joints) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
  }
  for (ShapeRecord& s : shapes) {
    if (s.object) world->removeCollisionObject(s.object.get());
  }
  for (BodyRecord& b : bodies) {
    if (b.rb) TakeOut(b);
  }
  // The Bullet world holds plain pointers to the dispatcher, broadphase and solver, so it must be
  // gone before those members are destroyed.
  world.reset();
}

// Resolves a handle, or gives null when the index is out of range, the record is free or it was
// reused under a newer generation. The pointer refers into the vector, so it must not be kept
// across anything that can grow the records. Shape and Joint work the same way.
BodyRecord* PhysicsWorld::Impl::Body(BodyId id) {
  if (id.index >= bodies.size()) return nullptr;
  BodyRecord& b = bodies[id.index];
  return b.alive && b.generation == id.generation ? &b : nullptr;
}
const BodyRecord* PhysicsWorld::Impl::Body(BodyId id) const {
  return const_cast<Impl*>(this)->Body(id);
}
ShapeRecord* PhysicsWorld::Impl::Shape(ShapeId id) {
  if (id.index >= shapes.size()) return nullptr;
  ShapeRecord& s = shapes[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}
const ShapeRecord* PhysicsWorld::Impl::Shape(ShapeId id) const {
  return const_cast<Impl*>(this)->Shape(id);
}
JointRecord* PhysicsWorld::Impl::Joint(JointId id) {
  if (id.index >= joints.size()) return nullptr;
  JointRecord& j = joints[id.index];
  return j.alive && j.generation == id.generation ? &j : nullptr;
}
const JointRecord* PhysicsWorld::Impl::Joint(JointId id) const {
  return const_cast<Impl*>(this)->Joint(id);
}

// Maps a Bullet object and child index to a shape handle; the child index is a position in the
// body's solidShapes. Gives the null handle for another world's object or a body without solids.
ShapeId PhysicsWorld::Impl::ShapeOf(const btCollisionObject* o, int child) const {
  if (o == nullptr || o->getUserPointer() != this) return {};
  const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
  if (o->getUserIndex2() != kBodyObject)
    return index < shapes.size() ? ShapeHandle(index) : ShapeId{};
  if (index >= bodies.size()) return {};
  const std::vector<uint32_t>& solids = bodies[index].solidShapes;
  if (solids.empty()) return {};
  // Contacts without a child index (single shapes, swept contacts) belong to the first.
  const size_t at = child >= 0 && static_cast<size_t>(child) < solids.size() ? child : 0;
  return ShapeHandle(solids[at]);
}

uint32_t PhysicsWorld::Impl::LayerOf(const btCollisionObject* o) const {
  return Classify(*this, o).layer;
}

// Bullet asks the filter only when a pair forms, so pairs made under the old layer matrix would
// live on. Remaking each proxy drops its pairs and lets the filter decide again.
void PhysicsWorld::Impl::RefreshProxies() {
  layersChanged = false;
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) world->refreshBroadphaseProxy(objects[i]);
}

// Tells CollectEvents whether all points of a manifold on this side belong to one shape. Static
// and trigger objects stand for a single shape record; only a body can carry several solids.
bool PhysicsWorld::Impl::OneShapeEach(const btCollisionObject* o) const {
  if (o->getUserIndex2() != kBodyObject) return true;
  const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
  return index < bodies.size() && bodies[index].solidShapes.size() <= 1;
}

void PhysicsWorld::Impl::AddSample(const btCollisionObject* o0, const btCollisionObject* o1,
                                   const btManifoldPoint& p, bool trigger) {
  const ShapeId s0 = ShapeOf(o0, p.m_index0);
  const ShapeId s1 = ShapeOf(o1, p.m_index1);
  if (!s0 || !s1) return;
  // The two surface points differ by the gap or penetration depth, so the event reports the point
  // halfway between them.
  const btVector3 middle = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
  tracker.Add(
      ContactSample{s0, s1, ToGlm(middle), ToGlm(p.m_normalWorldOnB), p.getDistance(), trigger});
}

// Feeds this step's touching points to the tracker, which compares them with the pairs it already
// knew, then sorts the differences into the four event lists.
void PhysicsWorld::Impl::CollectEvents() {
  contactBegins.clear();
  contactEnds.clear();
  triggerBegins.clear();
  triggerEnds.clear();
  tracker.BeginStep();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // Bullet keeps a manifold while the bounding boxes overlap, even with no contact. Skipping it
    // leaves the pair without a sample.
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool trigger =
        o0->getUserIndex2() == kTriggerObject || o1->getUserIndex2() == kTriggerObject;
    if (OneShapeEach(o0) && OneShapeEach(o1)) {
      // Every point is of the same two shapes and the tracker keeps only the nearest (the first
      // of equals): that one alone goes in.
      int nearest = 0;
      for (int k = 1; k < points; ++k) {
        if (m->getContactPoint(k).getDistance() < m->getContactPoint(nearest).getDistance()) {
          nearest = k;
        }
      }
      AddSample(o0, o1, m->getContactPoint(nearest), trigger);
      continue;
    }
    for (int k = 0; k < points; ++k) AddSample(o0, o1, m->getContactPoint(k), trigger);
  }
  began.clear();
  ended.clear();
  tracker.EndStep(began, ended);

  for (const TrackedPair& p : began) {
    if (p.trigger) {
      triggerBegins.push_back(ShapePairEvent{p.a, p.b});
      continue;
    }
    // The relative velocity starts at zero, gains a's point velocity and loses b's; a static side
    // adds nothing. A body falling at 5 units per second onto static ground as shape a gives (0,
    // -5, 0), and (0, 5, 0) as shape b.
    ContactBeginEvent e{p.a, p.b, {}, {}, p.point, p.normal, glm::vec3(0.0f)};
    const uint32_t ba = shapes[p.a.index].body;
    const uint32_t bb = shapes[p.b.index].body;
    const btVector3 at = ToBt(p.point);
    if (ba != UINT32_MAX) {
      e.bodyA = BodyHandle(ba);
      e.relativeVelocity += PointVelocity(bodies[ba], at);
    }
    if (bb != UINT32_MAX) {
      e.bodyB = BodyHandle(bb);
      e.relativeVelocity -= PointVelocity(bodies[bb], at);
    }
    contactBegins.push_back(e);
  }
  for (const TrackedPair& p : ended) {
    (p.trigger ? triggerEnds : contactEnds).push_back(ShapePairEvent{p.a, p.b});
  }
}

PhysicsWorld::PhysicsWorld(const WorldDef& def)
    : impl_((InstallBulletAllocator(), std::make_unique<Impl>(def))) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  Impl& w = *impl_;
  // Layer changes are gathered until here, so many SetLayerCollision calls cost one refresh.
  if (w.layersChanged) w.RefreshProxies();
  if (dt != w.stepDt) {
    w.stepDt = dt;
    for (JointRecord& j : w.joints) {
      if (j.alive && j.constraint) w.ApplyJointSettings(j);
    }
  }
  for (BodyRecord& b : w.bodies) {
    if (!b.alive) continue;
    // Sleeping bodies are included: they are not captured below, so this makes previous equal
    // current and interpolation between the two holds still.
    b.previous = b.current;
    // Saved before the solver changes them, because CollectEvents runs after the simulation and
    // needs the speeds at impact.
    b.stepLinear = b.rb->getLinearVelocity();
    b.stepAngular = b.rb->getAngularVelocity();
    b.stepCom = b.rb->getCenterOfMassPosition();
    if (b.dampedDt == dt) continue;
    // Drag as a per-second rate: v *= 1 / (1 + drag * dt), expressed as Bullet's damping.
    b.dampedDt = dt;
    // Bullet multiplies velocity by (1 - damping)^dt, so the wanted factor is raised to 1 / dt.
    // Drag 0.5 at dt 0.02 wants 1 / 1.01 = 0.990 per step; to the 50th power that is 0.608, hence
    // damping 0.392, and 0.608^0.02 is 0.990 again.
    const float linear = 1.0f - std::pow(1.0f / (1.0f + b.drag * dt), 1.0f / dt);
    const float angular = 1.0f - std::pow(1.0f / (1.0f + b.angularDrag * dt), 1.0f / dt);
    b.rb->setDamping(linear, angular);
  }
  for (JointRecord& j : w.joints) {
    if (j.alive && j.constraint && j.clampsForce) w.ClampDriveForces(j);
  }
  w.BeginKinematicMoves();
  // Zero substeps puts Bullet in variable-step mode: it does one step of exactly dt, with no
  // accumulator of its own.
  w.world->stepSimulation(dt, 0, dt);
  w.FinishKinematicMoves();
  w.awake.clear();
  for (uint32_t i = 0; i < w.bodies.size(); ++i) {
    BodyRecord& b = w.bodies[i];
    // A sleeping body stays where it was captured (waking it or moving it captures again).
    if (!b.alive || b.rb->getActivationState() == ISLAND_SLEEPING) continue;
    w.CapturePoses(b, false);
    if (!b.triggerShapes.empty()) w.SyncTriggers(b);
    w.awake.push_back(w.BodyHandle(i));
  }
  w.CollectEvents();
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  Impl& w = *impl_;
  w.def.gravity = gravity;
  w.world->setGravity(ToBt(gravity));
  // Runs after the world's own setGravity, which passes the new value to active bodies and skips
  // sleeping ones. This loop reaches the sleepers and puts zero back on bodies that do not use
  // gravity.
  for (BodyRecord& b : w.bodies) {
    if (!b.alive || b.kinematic) continue;
    b.rb->setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // A sleeping body would not feel the new gravity until something else woke it.
    b.rb->activate();
  }
}

glm::vec3 PhysicsWorld::Gravity() const {
  return impl_->def.gravity;
}

void PhysicsWorld::SetLayerCollision(uint32_t a, uint32_t b, bool collide) {
  if (a >= kLayerCount || b >= kLayerCount) {
    Log::Error(Str("Physics: layer collision ", a, "/", b, " is outside 0..31; ignored"));
    return;
  }
  // An unchanged setting returns early and so avoids remaking the proxies at the next step.
  if (impl_->layers.Collide(a, b) == collide) return;
  impl_->layers.SetCollide(a, b, collide);
  impl_->layersChanged = true;
}

const LayerMatrix& PhysicsWorld::Layers() const {
  return impl_->layers;
}
int PhysicsWorld::BodyCount() const {
  return impl_->bodyCount;
}
int PhysicsWorld::ShapeCount() const {
  return impl_->shapeCount;
}
int PhysicsWorld::JointCount() const {
  return impl_->jointCount;
}

namespace {

// Grows `records` to `count` and puts the new ones under the free list's entries in ascending
// order, so that they are taken after every freed record, lowest first, as fresh ones would be.
template <class Record>
void AddSpareRecords(std::vector<Record>& records, std::vector<uint32_t>& free, int count) {
  const size_t old = records.size();
  if (count <= 0 || size_t(count) <= old) return;
  records.resize(size_t(count));
  // Matching the records' capacity means that freeing every record later cannot make the free list
  // allocate.
  free.reserve(records.capacity());
  // Records are taken from the back of the list, so spares go in front. Growing from 2 records to
  // 5 with record 1 free turns [1] into [4, 3, 2, 1], handed out as 1, 2, 3, 4.
  free.insert(free.begin(), size_t(count) - old, 0);
  for (size_t i = 0; i < size_t(count) - old; ++i) free[i] = uint32_t(count - 1 - i);
}

}  // namespace

// The arguments are totals, not additions: a count at or below the present number of records adds
// none.
void PhysicsWorld::Reserve(int bodies, int shapes, int joints) {
  Impl& w = *impl_;
  AddSpareRecords(w.bodies, w.freeBodies, bodies);
  AddSpareRecords(w.shapes, w.freeShapes, shapes);
  AddSpareRecords(w.joints, w.freeJoints, joints);
  w.awake.reserve(w.bodies.capacity());
  // Covers free records too, so a body made later in one of them already has room in its lists.
  for (BodyRecord& b : w.bodies) {
    b.solidShapes.reserve(kSolidShapeRoom);
    b.triggerShapes.reserve(kTriggerShapeRoom);
    b.joints.reserve(kJointRoom);
  }
  w.detaching.reserve(kDestroyScratchRoom);
  w.owned.reserve(kDestroyScratchRoom);
}

// This span and those below view the world's own vectors. The next Step clears and refills them,
// so copy the contents before anything that may step again.
std::span<const ContactBeginEvent> PhysicsWorld::ContactBegins() const {
  return impl_->contactBegins;
}
std::span<const ShapePairEvent> PhysicsWorld::ContactEnds() const {
  return impl_->contactEnds;
}
std::span<const ShapePairEvent> PhysicsWorld::TriggerBegins() const {
  return impl_->triggerBegins;
}
std::span<const ShapePairEvent> PhysicsWorld::TriggerEnds() const {
  return impl_->triggerEnds;
}
std::span<const BodyId> PhysicsWorld::AwakeBodies() const {
  return impl_->awake;
}

}  // namespace sky
