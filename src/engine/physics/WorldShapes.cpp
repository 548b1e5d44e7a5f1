// Shapes of the physics world: building Bullet shapes from setups, static and trigger objects,
// and the shapes that make up a body.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldInternal.h"

namespace sky {

namespace {

// Turns shape setups into Bullet collision shapes and keeps the shape records in step with the
// world. CreateShape takes a record slot and has BuildShape repair and build the setup. A solid
// shape on a body then goes into the body's rebuild, while a static or trigger shape gets a
// collision object of its own. A live record without an object is therefore a body's solid shape,
// and the setters and queries branch on that. Static triangle meshes share one tree per
// CollisionMesh through meshCache.
constexpr uint32_t kNoBody = UINT32_MAX;

// NaN and infinity fail here as well as zero and negative sizes, so the builders can replace them
// before Bullet sees them.
bool Positive(float v) {
  return std::isfinite(v) && v > 0.0f;
}

const char* TypeName(ShapeType t) {
  switch (t) {
    case ShapeType::Box:
      return "box";
    case ShapeType::Sphere:
      return "sphere";
    case ShapeType::Capsule:
      return "capsule";
    case ShapeType::ConvexMesh:
      return "convex mesh";
    case ShapeType::TriangleMesh:
      return "triangle mesh";
  }
  return "shape";
}

// Measured on the built Bullet shape, so local scaling and the collision margin are included.
glm::vec3 LocalAabbHalf(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  return ToGlm(hi - lo) * 0.5f;
}

std::unique_ptr<btCollisionShape> BuildBox(ShapeDef& def) {
  if (!Positive(def.halfExtents.x) || !Positive(def.halfExtents.y) ||
      !Positive(def.halfExtents.z)) {
    Log::Error(Str("Physics: box half extents (", def.halfExtents.x, ", ", def.halfExtents.y, ", ",
                   def.halfExtents.z, ") must be positive; using 0.5"));
    // The replacement is written back to the setup, so ShapeVolume, ShapeInnerRadius and
    // GetShapeDef agree with what was really built.
    def.halfExtents = glm::vec3(0.5f);
  }
  auto box = std::make_unique<btBoxShape>(ToBt(def.halfExtents));
  // A smallest half extent of 0.05 gives a margin of 0.0125; one of 0.5 would give 0.125 and is
  // held at 0.04.
  const float smallest = std::min({def.halfExtents.x, def.halfExtents.y, def.halfExtents.z});
  // Bullet keeps the margin inside a box; thin boxes need a thinner one to stay solid.
  box->setMargin(std::min(0.04f, 0.25f * smallest));
  return box;
}

std::unique_ptr<btCollisionShape> BuildCapsule(ShapeDef& def) {
  if (!Positive(def.radius)) {
    Log::Error(Str("Physics: capsule radius ", def.radius, " must be positive; using 0.5"));
    def.radius = 0.5f;
  }
  if (!std::isfinite(def.height) || def.height < 0.0f) {
    Log::Error(Str("Physics: capsule height ", def.height, " must not be negative; using 2"));
    def.height = 2.0f;
  }
  // The setup's height includes both caps, while Bullet wants only the cylinder between them:
  // radius 0.5 and height 2 leave 1. A height below the diameter leaves 0, which is a sphere.
  const float cylinder = std::max(0.0f, def.height - 2.0f * def.radius);
  switch (def.capsuleAxis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(def.radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(def.radius, cylinder);
    case 1:
      break;
    default:
      Log::Error(Str("Physics: capsule axis ", def.capsuleAxis, " must be 0, 1 or 2; using Y"));
      def.capsuleAxis = 1;
      break;
  }
  return std::make_unique<btCapsuleShape>(def.radius, cylinder);
}

// Fewer than four points cannot enclose a volume. The fallback changes the setup's type as well,
// so later code that switches on it treats the shape as a box.
std::unique_ptr<btCollisionShape> BuildHull(ShapeDef& def) {
  if (!def.mesh || def.mesh->vertices.size() < 4) {
    Log::Error(Str("Physics: convex mesh needs at least 4 vertices (has ",
                   def.mesh ? def.mesh->vertices.size() : 0, "); using a unit box"));
    def.type = ShapeType::Box;
    def.halfExtents = glm::vec3(0.5f);
    return BuildBox(def);
  }
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false skips the bounds update for each point; one recalculation after the loop covers
  // them all.
  for (const glm::vec3& v : def.mesh->vertices) hull->addPoint(ToBt(v), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  // The points go in unscaled, and the mesh scale is applied on top as Bullet's local scaling.
  hull->setLocalScaling(ToBt(def.meshScale));
  // The hull's margin grows it outwards; keep it small so the hull matches the mesh.
  hull->setMargin(0.01f);
  return hull;
}

}  // namespace

// Reads the setup as BuildShape left it. The mesh types also need s.shape to be built, and they
// count the volume of their bounding box, which is an upper estimate.
float ShapeVolume(const ShapeRecord& s) {
  const ShapeDef& d = s.def;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (d.type) {
    case ShapeType::Box:
      return 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
    case ShapeType::Sphere:
      return 4.0f / 3.0f * pi * d.radius * d.radius * d.radius;
    case ShapeType::Capsule: {
      const float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
      // Cylinder plus the two caps, which form one sphere: radius 0.5 and height 2 give about
      // 0.785 + 0.524 = 1.309.
      return pi * d.radius * d.radius * cylinder +
             4.0f / 3.0f * pi * d.radius * d.radius * d.radius;
    }
    case ShapeType::ConvexMesh:
    case ShapeType::TriangleMesh: {
      const glm::vec3 h = LocalAabbHalf(*s.shape);
      return 8.0f * h.x * h.y * h.z;
    }
  }
  return 0.0f;
}

// A capsule is never thinner than its caps, so its radius is enough. The mesh types use half the
// thinnest side of their bounding box and need s.shape to be built.
float ShapeInnerRadius(const ShapeRecord& s) {
  const ShapeDef& d = s.def;
  switch (d.type) {
    case ShapeType::Box:
      return std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
    case ShapeType::Sphere:
    case ShapeType::Capsule:
      return d.radius;
    case ShapeType::ConvexMesh:
    case ShapeType::TriangleMesh: {
      const glm::vec3 h = LocalAabbHalf(*s.shape);
      return std::min({h.x, h.y, h.z});
    }
  }
  return 0.0f;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildShape(ShapeRecord& s, bool onBody) {
  ShapeDef& def = s.def;
  // onBody is true for triggers riding on a body too, so they also become hulls.
  if (def.type == ShapeType::TriangleMesh && onBody) {
    Log::Error("Physics: a triangle mesh cannot move with a body; using its convex hull");
    def.type = ShapeType::ConvexMesh;
  }
  switch (def.type) {
    case ShapeType::Box:
      return BuildBox(def);
    case ShapeType::Sphere:
      if (!Positive(def.radius)) {
        Log::Error(Str("Physics: sphere radius ", def.radius, " must be positive; using 0.5"));
        def.radius = 0.5f;
      }
      return std::make_unique<btSphereShape>(def.radius);
    case ShapeType::Capsule:
      return BuildCapsule(def);
    case ShapeType::ConvexMesh:
      return BuildHull(def);
    case ShapeType::TriangleMesh:
      break;
  }

  // A static triangle mesh: one triangle tree per CollisionMesh, scaled per shape.
  std::shared_ptr<BuiltMesh> built;
  if (def.mesh) {
    // The cache holds weak pointers: lock gives nothing once the last shape using the tree is
    // gone, and the tree is then built again.
    auto found = meshCache.find(def.mesh.get());
    if (found != meshCache.end()) built = found->second.lock();
  }
  if (!built && def.mesh) {
    const CollisionMesh& data = *def.mesh;
    auto mesh = std::make_shared<BuiltMesh>();
    // Holding the mesh data keeps the vertices alive for Bullet. It also keeps the cache key's
    // address from being reused by another mesh while this entry is live.
    mesh->data = def.mesh;
    size_t dropped = 0;
    // Stops before an incomplete triangle: 8 indices give triangles at 0 and 3, and the last two
    // are left out.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
      const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
      // An index past the vertices would make Bullet read outside the array, so the whole triangle
      // is dropped.
      if (a >= data.vertices.size() || b >= data.vertices.size() || c >= data.vertices.size()) {
        ++dropped;
        continue;
      }
      mesh->indices.insert(mesh->indices.end(), {int(a), int(b), int(c)});
    }
    if (dropped > 0 || data.indices.size() % 3 != 0) {
      Log::Error(Str("Physics: triangle mesh has ", dropped, " triangles with indices past its ",
                     data.vertices.size(), " vertices and ", data.indices.size() % 3,
                     " stray indices; those are left out"));
    }
    if (!mesh->indices.empty()) {
      // Bullet keeps pointers to these indices and vertices instead of copying them. The index
      // list must be complete by now and must not change while the tree lives.
      mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), 3 * int(sizeof(int)),
          static_cast<int>(data.vertices.size()), const_cast<btScalar*>(&data.vertices[0].x),
          int(sizeof(glm::vec3)));
      mesh->tree = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
      // Entries whose trees have died are swept out whenever a new one is added, so the cache does
      // not grow with every mesh ever used.
      std::erase_if(meshCache, [](const auto& entry) { return entry.second.expired(); });
      meshCache[def.mesh.get()] = mesh;
      built = mesh;
    }
  }
  if (!built) {
    Log::Error("Physics: triangle mesh has no triangles; using a unit box");
    def.type = ShapeType::Box;
    def.halfExtents = glm::vec3(0.5f);
    return BuildBox(def);
  }
  // The scaled shape only refers to the shared tree; this reference is what keeps the tree alive
  // for it.
  s.mesh = built;
  return std::make_unique<btScaledBvhTriangleMeshShape>(built->tree.get(), ToBt(def.meshScale));
}

// Needs s.shape built and s.body set. For a shape on a body, the body's record must already have
// its place in the world.
void PhysicsWorld::Impl::AddShapeObject(uint32_t index) {
  ShapeRecord& s = shapes[index];
  const bool onBody = s.body != kNoBody;
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = s.object.get();
  o->setCollisionShape(s.shape.get());
  o->setUserIndex(static_cast<int>(index));
  o->setUserIndex2(s.def.isTrigger ? kTriggerObject : kStaticObject);
  o->setUserPointer(this);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Overlaps are still detected, but nothing is pushed.
  if (s.def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A shape riding on a body changes place with it, so it is kinematic; the rest stay static.
  flags |= onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  o->setFriction(s.def.friction);
  o->setRestitution(s.def.bounciness);
  const btTransform local = ToBt(s.def.local);
  // The local pose is relative to the body's object frame, or is the world pose itself when there
  // is no body.
  o->setWorldTransform(onBody ? ObjectTransform(bodies[s.body]) * local : local);
  world->addCollisionObject(o, s.def.isTrigger ? kTriggerGroup : kStaticGroup, -1);
  // Static things never look for contacts themselves; moving things find them.
  o->forceActivationState(ISLAND_SLEEPING);
  if (onBody) SyncTriggers(bodies[s.body]);
}

// With rebuildBody false the body's Bullet shape is left untouched although one of its parts is
// freed, so the caller must deal with it.
void PhysicsWorld::Impl::DestroyShapeRecord(uint32_t index, bool rebuildBody) {
  ShapeRecord& s = shapes[index];
  tracker.Forget(ShapeHandle(index));
  if (s.object) {
    // The world holds a plain pointer to the object, so it has to come out before it is freed.
    world->removeCollisionObject(s.object.get());
    s.object.reset();
  }
  if (s.body != kNoBody) {
    BodyRecord& b = bodies[s.body];
    // Only a solid shape is part of the body's Bullet shape; losing a trigger needs no rebuild.
    const bool solid = std::erase(b.solidShapes, index) > 0;
    std::erase(b.triggerShapes, index);
    if (solid && rebuildBody) {
      // The body lets go of the Bullet shape before it is freed: in a batch, the shape waits
      // for the body's rebuild at its end.
      if (batchingShapes) {
        batchedShapes.push_back({std::move(s.shape), std::move(s.mesh)});
      }
      RebuildOrBatch(s.body);
    }
  }
  s.shape.reset();
  s.mesh.reset();
  // A free slot would otherwise keep the CollisionMesh alive until it is reused.
  s.def.mesh.reset();
  s.alive = false;
  s.body = kNoBody;
  freeShapes.push_back(index);
  --shapeCount;
}

// An empty body id makes a static shape, but an id of a destroyed body is an error. Adding a slot
// can move all shape records, so pointers and references to them must not be held across this
// call.
ShapeId PhysicsWorld::CreateShape(BodyId body, const ShapeDef& def) {
  Impl& w = *impl_;
  if (body && w.Body(body) == nullptr) {
    Log::Error(Str("Physics: ", TypeName(def.type), " shape given a destroyed body; not created"));
    return {};
  }
  uint32_t index;
  if (!w.freeShapes.empty()) {
    index = w.freeShapes.back();
    w.freeShapes.pop_back();
  } else {
    index = static_cast<uint32_t>(w.shapes.size());
    w.shapes.emplace_back();
    // The free list gets room for every slot, so returning one in DestroyShapeRecord does not
    // allocate.
    w.freeShapes.reserve(w.shapes.capacity());  // see CreateBody
  }
  ShapeRecord& s = w.shapes[index];
  // Raised on each reuse so that old handles stop matching. It skips 0 when it wraps: 4294967295
  // is followed by 1.
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  s.alive = true;
  s.def = def;
  s.def.local.rotation = glm::normalize(def.local.rotation);
  if (s.def.layer >= kLayerCount) {
    Log::Error(Str("Physics: shape layer ", s.def.layer, " is outside 0..31; using 0"));
    s.def.layer = 0;
  }
  s.body = body ? body.index : kNoBody;
  s.shape = w.BuildShape(s, static_cast<bool>(body));
  ++w.shapeCount;
  // Solid shapes get no object of their own; they become part of the body's rigid body when it is
  // rebuilt.
  if (body && !s.def.isTrigger) {
    w.bodies[body.index].solidShapes.push_back(index);
    w.RebuildOrBatch(body.index);
  } else {
    // Listed first, because AddShapeObject ends by syncing the body's triggers.
    if (body) w.bodies[body.index].triggerShapes.push_back(index);
    w.AddShapeObject(index);
  }
  return w.ShapeHandle(index);
}

void PhysicsWorld::DestroyShape(ShapeId id) {
  if (impl_->Shape(id) == nullptr) return;
  impl_->DestroyShapeRecord(id.index, true);
}

bool PhysicsWorld::IsValid(ShapeId id) const {
  return impl_->Shape(id) != nullptr;
}

BodyId PhysicsWorld::GetShapeBody(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s && s->body != kNoBody ? impl_->BodyHandle(s->body) : BodyId{};
}

uint64_t PhysicsWorld::GetShapeUserData(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s ? s->def.userData : 0;
}

bool PhysicsWorld::IsTrigger(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s && s->def.isTrigger;
}

bool PhysicsWorld::IsTouchable(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s && s->def.touchable;
}

uint32_t PhysicsWorld::GetShapeLayer(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s ? s->def.layer : 0;
}

// An invalid layer leaves the old one in place, whereas CreateShape falls back to 0. Refreshing
// the proxy makes Bullet choose the object's pairs again under the new layer.
void PhysicsWorld::SetShapeLayer(ShapeId id, uint32_t layer) {
  ShapeRecord* s = impl_->Shape(id);
  if (s == nullptr || s->def.layer == layer) return;
  if (layer >= kLayerCount) {
    Log::Error(Str("Physics: shape layer ", layer, " is outside 0..31; kept ", s->def.layer));
    return;
  }
  s->def.layer = layer;
  // Solid shapes of a body pair by the body's layer; queries read the shape's own.
  if (s->object) impl_->world->refreshBroadphaseProxy(s->object.get());
}

// Friction is kept at 0 or more and bounciness within 0 to 1. For a body's solid shape only the
// record changes here, since it has no object.
void PhysicsWorld::SetShapeMaterial(ShapeId id, float friction, float bounciness) {
  ShapeRecord* s = impl_->Shape(id);
  if (s == nullptr) return;
  s->def.friction = std::max(0.0f, friction);
  s->def.bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (s->object) {
    s->object->setFriction(s->def.friction);
    s->object->setRestitution(s->def.bounciness);
  }
}

Pose PhysicsWorld::GetShapeLocalPose(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s ? s->def.local : Pose{};
}

// A static shape is moved directly, a trigger follows through its body's sync, and a solid shape
// needs the body's Bullet shape rebuilt.
void PhysicsWorld::SetShapeLocalPose(ShapeId id, const Pose& local) {
  Impl& w = *impl_;
  ShapeRecord* s = w.Shape(id);
  if (s == nullptr) return;
  s->def.local = Pose{local.position, glm::normalize(local.rotation)};
  if (s->body == kNoBody) {
    btVector3 lo, hi, lo2, hi2;
    // The old bounds must be read before the transform is overwritten.
    s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), lo, hi);
    s->object->setWorldTransform(ToBt(s->def.local));
    w.world->updateSingleAabb(s->object.get());
    // Sleeping bodies resting on it (where it was or where it is now) must notice the move.
    s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), lo2, hi2);
    // One box spans both places: a shape moved from x 0..1 to 5..6 wakes sleepers in -0.05..6.05
    // once the margin is added, including those in between.
    lo.setMin(lo2);
    hi.setMax(hi2);
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    lo -= margin;
    hi += margin;
    for (BodyRecord& b : w.bodies) {
      if (!b.alive || b.kinematic || b.rb->isActive()) continue;
      btVector3 blo, bhi;
      b.rb->getAabb(blo, bhi);
      if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b.rb->activate(true);
    }
  } else if (s->object) {
    w.SyncTriggers(w.bodies[s->body]);
  } else {
    // Runs at once, even while a shape batch is open.
    w.RebuildBodyShape(s->body);
  }
}

Bounds PhysicsWorld::GetShapeBounds(ShapeId id) const {
  const Impl& w = *impl_;
  const ShapeRecord* s = w.Shape(id);
  if (s == nullptr) return {};
  btTransform at;
  if (s->object) {
    at = s->object->getWorldTransform();
  } else {
    // A body's solid shape has no transform of its own, so it is worked out from the body's object
    // pose.
    at = w.ObjectTransform(w.bodies[s->body]) * ToBt(s->def.local);
  }
  btVector3 lo, hi;
  s->shape->getAabb(at, lo, hi);
  return Bounds{ToGlm(lo), ToGlm(hi)};
}

// The pointer leads into the record list: a later CreateShape may move it, and reuse of the slot
// overwrites it. The setup shows repaired values, not necessarily those passed in.
const ShapeDef* PhysicsWorld::GetShapeDef(ShapeId id) const {
  const ShapeRecord* s = impl_->Shape(id);
  return s ? &s->def : nullptr;
}

}  // namespace sky
