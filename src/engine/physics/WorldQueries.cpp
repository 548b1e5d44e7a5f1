// Ray and sphere casts with layer masks and trigger choice, reporting the exact shape hit.

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldInternal.h"

namespace sky {

namespace {

// Far enough for any level; keeps Bullet's ray maths finite for "infinite" casts.
constexpr float kMaxCastDistance = 100000.0f;

// The layer bit is tested before the trigger choice, so a trigger on a masked-out layer is refused
// even with Collide. For layer 3 and mask 8, the shift leaves 1 and the shape goes on to the
// trigger test. The layer must stay within 0..31 for the shift to be valid; CreateShape and
// SetShapeLayer see to that.
bool Accepts(const ShapeRecord& s, const QueryFilter& f) {
  if (((f.layerMask >> s.def.layer) & 1u) == 0) return false;
  if (!s.def.isTrigger) return true;
  switch (f.triggers) {
    case QueryTriggers::Ignore:
      return false;
    case QueryTriggers::Collide:
      return true;
    case QueryTriggers::TouchableOnly:
      return s.def.touchable;
  }
  return false;
}

// Cheap pre-test per collision object: a body passes if any of its shapes could.
bool ObjectMayPass(const PhysicsWorld::Impl& w, const btCollisionObject* o, const QueryFilter& f) {
  // The user index means something only for objects that this world registered, so the pointer is
  // compared before any index is used.
  if (o->getUserPointer() != &w) return false;
  // For a static or trigger object the user index is a slot in shapes; for a body it is a slot in
  // bodies.
  if (o->getUserIndex2() != kBodyObject) {
    return Accepts(w.shapes[static_cast<uint32_t>(o->getUserIndex())], f);
  }
  // Triggers on a body are left out here, because each has its own collision object and is tested
  // through the branch above.
  for (uint32_t s : w.bodies[static_cast<uint32_t>(o->getUserIndex())].solidShapes) {
    if (Accepts(w.shapes[s], f)) return true;
  }
  return false;
}

// Needs the handle of a live shape, which both collectors check before calling. A shape without a
// body gets an empty BodyId.
ShapeHit MakeHit(const PhysicsWorld::Impl& w, ShapeId shape, const btVector3& point,
                 const btVector3& normal, float distance) {
  const ShapeRecord& s = w.shapes[shape.index];
  ShapeHit hit;
  hit.shape = shape;
  hit.body = s.body != UINT32_MAX ? w.BodyHandle(s.body) : BodyId{};
  hit.point = ToGlm(point);
  hit.normal = glm::normalize(ToGlm(normal));
  hit.distance = distance;
  hit.userData = s.def.userData;
  return hit;
}

// Bullet asks needsCollision per object, then calls addSingleResult for what the ray meets. Hits
// beyond m_closestHitFraction are not wanted, so whether that value is lowered decides between a
// nearest-hit cast and a full list.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  // With a list, every accepted hit is appended to it; without, only the nearest is kept.
  RayCollector(const PhysicsWorld::Impl& w, const QueryFilter& f, btVector3 from, btVector3 to,
               std::vector<ShapeHit>* all)
      : world_(w), filter_(f), from_(from), to_(to), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(world_, static_cast<const btCollisionObject*>(proxy->m_clientObject),
                         filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound shape m_triangleIndex holds the child's number, for a mesh the triangle's; -1
    // stands for a hit that carries neither. ShapeOf resolves it to the exact shape.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ShapeId shape = world_.ShapeOf(r.m_collisionObject, child);
    // The filter runs again here because the pre-test lets a body through when just one of its
    // shapes fits. Returning the fraction unchanged keeps shapes behind a refused one reachable.
    if (!shape || !Accepts(world_.shapes[shape.index], filter_)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btVector3 point = from_.lerp(to_, r.m_hitFraction);
    // The fraction runs from 0 to 1 along the cast: 0.25 of a cast 20 long gives a distance of 5.
    const float distance = (to_ - from_).length() * r.m_hitFraction;
    if (all_ != nullptr) {
      all_->push_back(MakeHit(world_, shape, point, normal, distance));
      // The limit stays where it was, so shapes farther along the ray are still reported.
      return m_closestHitFraction;
    }
    // Lowering the limit makes Bullet skip anything farther away, so the last hit stored is the
    // nearest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    closest = MakeHit(world_, shape, point, normal, distance);
    found = true;
    return r.m_hitFraction;
  }

  ShapeHit closest;  // the nearest accepted hit, in a cast for one (no heap)
  bool found = false;

 private:
  const PhysicsWorld::Impl& world_;
  QueryFilter filter_;
  btVector3 from_, to_;
  std::vector<ShapeHit>* all_;
};

// Keeps the nearest hit of a moving sphere. The distance is how far the sphere's centre travelled
// before touching, not how far the contact point lies from the origin.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const PhysicsWorld::Impl& w, const QueryFilter& f, float length)
      : world_(w), filter_(f), length_(length) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(world_, static_cast<const btCollisionObject*>(proxy->m_clientObject),
                         filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ShapeId shape = world_.ShapeOf(r.m_hitCollisionObject, child);
    if (!shape || !Accepts(world_.shapes[shape.index], filter_)) return m_closestHitFraction;
    // A hit beyond the one already kept is dropped: with 0.4 stored, a report at 0.6 changes
    // nothing.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    // Despite its name, m_hitPointLocal arrives in world space from a convex sweep, so it needs no
    // transform.
    hit = MakeHit(world_, shape, r.m_hitPointLocal, normal, length_ * r.m_hitFraction);
    found = true;
    return r.m_hitFraction;
  }

  ShapeHit hit;
  bool found = false;

 private:
  const PhysicsWorld::Impl& world_;
  QueryFilter filter_;
  float length_;
};

// Changes direction and maxDistance in place, so callers run it before they work out the end
// point. Direction (0, 0, 10) with an infinite distance becomes (0, 0, 1) and 100000.
bool CastRange(glm::vec3 origin, glm::vec3& direction, float& maxDistance) {
  const float length = glm::length(direction);
  // The comparisons are written as negations so that NaN fails them too.
  if (!(length > 1e-8f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  direction /= length;
  maxDistance = std::min(maxDistance, kMaxCastDistance);
  return true;
}

// Stable and in place: std::stable_sort takes a heap buffer, and a ray rarely meets more than
// a handful of shapes, so insertion is also the faster sort here.
void SortNearestFirst(std::vector<ShapeHit>& hits) {
  for (size_t i = 1; i < hits.size(); ++i) {
    ShapeHit moving = hits[i];
    size_t j = i;
    // The strict comparison stops at an equal distance, which keeps ties in the order they were
    // reported. For 5, 2, 3 the list becomes 2, 5, 3 and then 2, 3, 5.
    for (; j > 0 && hits[j - 1].distance > moving.distance; --j) hits[j] = hits[j - 1];
    hits[j] = moving;
  }
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           const QueryFilter& filter, ShapeHit* hit) const {
  if (!CastRange(origin, direction, maxDistance)) return false;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * maxDistance);
  RayCollector collector(*impl_, filter, from, to, nullptr);
  impl_->world->rayTest(from, to, collector);
  if (!collector.found) return false;
  // On a miss the caller's hit is left untouched; a null hit asks only whether something was
  // struck.
  if (hit != nullptr) *hit = collector.closest;
  return true;
}

std::vector<ShapeHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                               float maxDistance, const QueryFilter& filter) const {
  std::vector<ShapeHit> hits;
  RaycastAll(origin, direction, maxDistance, filter, &hits);
  return hits;
}

void PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                              const QueryFilter& filter, std::vector<ShapeHit>* hits) const {
  // Cleared before the range check, so a refused cast gives an empty list rather than the hits of
  // an earlier one. The vector keeps its capacity for reuse.
  hits->clear();
  if (!CastRange(origin, direction, maxDistance)) return;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * maxDistance);
  RayCollector collector(*impl_, filter, from, to, hits);
  impl_->world->rayTest(from, to, collector);
  // Bullet reports hits in the order it visits objects, not by distance.
  SortNearestFirst(*hits);
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                              float maxDistance, const QueryFilter& filter, ShapeHit* hit) const {
  if (!(radius > 0.0f) || !CastRange(origin, direction, maxDistance)) return false;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
  // CastRange has already capped maxDistance, so it equals the real length of the sweep.
  SweepCollector collector(*impl_, filter, maxDistance);
  impl_->world->convexSweepTest(&sphere, from, to, collector);
  if (!collector.found) return false;
  if (hit != nullptr) *hit = collector.hit;
  return true;
}

}  // namespace sky
