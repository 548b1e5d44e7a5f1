/*
 * Answers spatial questions from one Detour mesh and its query object, both held in Impl beside a
 * table of polygon islands. Path finding snaps its ends to polygons with FindNearest and turns the
 * polygons between them into corners, while ray casts start from a point snapped earlier. Without
 * a mesh the queries return empty, invalid or pass-through results instead of touching the null
 * query. Polygon ids belong to the mesh they came from, which is what the version counter is for.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>

#include <algorithm>

#include "engine/navigation/NavMeshInternal.h"

namespace sky {
namespace {

// Sizes of arrays on the stack. A route of more than 256 polygons is cut off there, does not end
// on the goal's polygon and so comes back from FindPath as Partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 128;

}  // namespace

void NavMesh::Impl::Free() {
  // The query goes first because it points into the mesh. Nulling both lets the destructor run
  // Free again after Clear without freeing twice.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  query = nullptr;
  mesh = nullptr;
  islands.clear();
  islandCount = 0;
}

int NavMesh::Impl::PolyIndex(dtPolyRef ref) const {
  if (!mesh || !mesh->isValidPolyRef(ref)) return -1;
  unsigned int salt = 0, tile = 0, poly = 0;
  mesh->decodePolyId(ref, salt, tile, poly);
  // The island table is indexed by polygon number alone, which is enough only because the mesh is
  // a single tile, number 0.
  if (tile != 0 || poly >= islands.size()) return -1;
  return static_cast<int>(poly);
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() {
  impl_->Free();
}

void NavMesh::Clear() {
  impl_->Free();
  ++impl_->version;
}

bool NavMesh::empty() const {
  return impl_->mesh == nullptr;
}
const NavMeshSettings& NavMesh::settings() const {
  return impl_->settings;
}
int NavMesh::polygonCount() const {
  return static_cast<int>(impl_->islands.size());
}
int NavMesh::islandCount() const {
  return impl_->islandCount;
}
uint32_t NavMesh::version() const {
  return impl_->version;
}

NavPoint NavMesh::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents) const {
  if (!impl_->query) return {};
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.0f);
  const dtStatus status =
      impl_->query->findNearestPoly(Ptr(p), Ptr(halfExtents), &impl_->filter, &ref, Ptr(nearest));
  if (dtStatusFailed(status) || ref == 0) return {};
  // Detour picks polygons by coarse quantised bounds, so its nearest point can lie outside the box.
  const glm::vec3 off = glm::abs(nearest - p);
  if (glm::any(glm::greaterThan(off, halfExtents + glm::vec3(1e-3f)))) return {};
  return {ref, nearest};
}

NavPoint NavMesh::FindNearest(const glm::vec3& p) const {
  const NavMeshSettings& s = impl_->settings;
  // The sizes come from the mesh's build settings: radius 0.4 and height 1.8 reach 0.8 m sideways
  // and 1.8 m up and down.
  return FindNearest(p, glm::vec3(s.agentRadius * 2.0f, s.agentHeight, s.agentRadius * 2.0f));
}

int NavMesh::IslandOf(uint64_t poly) const {
  const int index = impl_->PolyIndex(static_cast<dtPolyRef>(poly));
  return index < 0 ? -1 : impl_->islands[index];
}

float NavMesh::HeightAt(uint64_t poly, const glm::vec3& p) const {
  if (!impl_->query) return p.y;
  float height = p.y;
  if (dtStatusFailed(impl_->query->getPolyHeight(static_cast<dtPolyRef>(poly), Ptr(p), &height))) {
    return p.y;
  }
  return height;
}

NavPathStatus NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners) const {
  corners.clear();
  const NavPoint start = FindNearest(from);
  const NavPoint goal = FindNearest(to);
  // Also covers a missing mesh, since FindNearest then returns an empty point; past here the query
  // exists.
  if (!start || !goal) return NavPathStatus::Invalid;
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status = impl_->query->findPath(
      static_cast<dtPolyRef>(start.poly), static_cast<dtPolyRef>(goal.poly), Ptr(start.position),
      Ptr(goal.position), &impl_->filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return NavPathStatus::Invalid;
  // A partial path ends on the polygon nearest the goal: aim at the closest point on it.
  glm::vec3 end = goal.position;
  const bool partial = polys[polyCount - 1] != static_cast<dtPolyRef>(goal.poly);
  if (partial) {
    impl_->query->closestPointOnPoly(polys[polyCount - 1], Ptr(goal.position), Ptr(end), nullptr);
  }
  float straight[kMaxCorners * 3];
  int cornerCount = 0;
  impl_->query->findStraightPath(Ptr(start.position), Ptr(end), polys, polyCount, straight, nullptr,
                                 nullptr, &cornerCount, kMaxCorners);
  corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) {
    corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  }
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

NavRayHit NavMesh::Raycast(const NavPoint& from, const glm::vec3& to) const {
  NavRayHit hit;
  hit.point = to;
  // No mesh, an empty start or a failed cast all read as an unobstructed ray ending at `to`.
  if (!impl_->query || !from) return hit;
  float t = 0.0f;
  glm::vec3 normal(0.0f);
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      impl_->query->raycast(static_cast<dtPolyRef>(from.poly), Ptr(from.position), Ptr(to),
                            &impl_->filter, &t, Ptr(normal), polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status)) return hit;
  if (t >= 1.0f) {  // Detour reports FLT_MAX when the ray ends on the surface
    if (polyCount > 0) hit.point.y = HeightAt(polys[polyCount - 1], to);
    return hit;
  }
  hit.hit = true;
  hit.fraction = t;
  hit.point = from.position + (to - from.position) * t;
  hit.normal = normal;
  // The cast works in the horizontal plane, so the interpolated height is replaced by that of the
  // surface in the last polygon reached.
  if (polyCount > 0) hit.point.y = HeightAt(polys[polyCount - 1], hit.point);
  return hit;
}

void NavMesh::CollectTriangles(std::vector<glm::vec3>& out) const {
  if (!impl_->mesh) return;
  // The cast picks the public const overload of getTile; the non-const one is private to
  // dtNavMesh.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
  if (!tile || !tile->header) return;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    const dtPolyDetail& detail = tile->detailMeshes[i];
    for (int t = 0; t < detail.triCount; ++t) {
      const unsigned char* tri = &tile->detailTris[(detail.triBase + t) * 4];
      for (int k = 0; k < 3; ++k) {
        // Each detail triangle is four bytes, three corner numbers and flags. Numbers below
        // vertCount are the polygon's own vertices, the rest extra detail vertices: with 5
        // vertices, corner 6 is detail vertex vertBase + 1.
        const float* v = tri[k] < poly.vertCount
                             ? &tile->verts[poly.verts[tri[k]] * 3]
                             : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
        out.emplace_back(v[0], v[1], v[2]);
      }
    }
  }
}

}  // namespace sky
