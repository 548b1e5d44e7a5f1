#pragma once
// A Recast/Detour navigation mesh built at run time from a triangle soup, with the queries agents
// and game code need: nearest point, path corners, ray casts along the surface, and island ids
// (sets of polygons joined by walkable edges; separate platforms are separate islands).
// Detour types stay out of this header; the crowd reaches them through NavMeshInternal.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

class NavGeometry;

// Build settings in metres and degrees. The defaults fit a 1.8 m character on ART.md's platforms
// and build a six-platform level in a few milliseconds.
struct NavMeshSettings {
  float agentRadius = 0.4f;    // the walkable area is shrunk by this much from every edge
  float agentHeight = 1.8f;    // clearance needed under overhangs
  float agentMaxClimb = 0.4f;  // steps up to this height are walkable
  float agentMaxSlope = 45.0f;
  // Horizontal voxel size: cost grows with the square of 1 / cellSize (navigation_bench, six
  // platforms on one thread: 0.25 about 6 ms, 0.2 about 9 ms). Edges are eroded by whole cells:
  // radius 0.4 erodes 0.5.
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  float minRegionArea = 2.0f;     // square metres: smaller isolated patches (crate tops) dropped
  float mergeRegionArea = 20.0f;  // square metres: smaller regions merge into neighbours
  float maxEdgeLength = 12.0f;
  float maxEdgeError = 1.3f;          // cells: how far simplified borders may stray from the voxels
  float detailSampleDistance = 1.2f;  // metres between height samples of the detail mesh
  float detailSampleMaxError = 0.1f;  // metres the detail mesh may stray from the real surface
  bool monotonePartition = false;     // faster build, longer thinner polygons
  // Builds each island (triangles with air around them) in a heightfield of its own footprint and
  // joins the pieces: the same polygons as one heightfield over everything, for the cost of the
  // islands' cells instead of the whole chain's. False builds the one heightfield.
  bool splitIslands = true;
  // Threads the islands are built on, the caller's among them; 0: one per core. The mesh is the
  // same for any count.
  int buildThreads = 0;
};

// A point on the mesh: the polygon it lies on and its position on the surface.
struct NavPoint {
  uint64_t poly = 0;  // 0: no polygon found
  glm::vec3 position{0.0f};
  explicit operator bool() const { return poly != 0; }
};

enum class NavPathStatus : uint8_t {
  Complete,  // the corners end at the goal
  Partial,   // the goal is unreachable (or too far for one query); the corners end nearest to it
  Invalid,   // no path at all (no mesh, or an end off the mesh)
};

struct NavRayHit {
  bool hit = false;       // false: the ray reached its end on the surface
  float fraction = 1.0f;  // of the way from start to end where the surface's edge stopped it
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the edge that was hit, horizontal
};

class NavMesh {
 public:
  struct Impl;

  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces any earlier mesh with one built from `geometry`. False when nothing walkable was found
  // or Recast failed; the error names `context` (the surface's object) and the mesh is then empty.
  // Cost: milliseconds, growing with the area covered over cellSize squared.
  bool Build(const NavGeometry& geometry, const NavMeshSettings& settings,
             std::string_view context);
  // Same, with the error lines appended to `errors` instead of logged: safe off the main thread
  // while nothing else touches this mesh.
  bool Build(const NavGeometry& geometry, const NavMeshSettings& settings, std::string_view context,
             std::vector<std::string>& errors);
  void Clear();

  bool empty() const;
  const NavMeshSettings& settings() const;
  int polygonCount() const;
  int islandCount() const;
  // Changes on every Build and Clear, so holders of polygon ids can tell they are stale.
  uint32_t version() const;

  // The nearest point on the mesh within the box of `halfExtents` around `p`; empty when none.
  // Cost: a BV-tree walk, about a microsecond on a level.
  NavPoint FindNearest(const glm::vec3& p, const glm::vec3& halfExtents) const;
  // Same, with the box an agent uses to find its footing (2 radii wide, one height tall).
  NavPoint FindNearest(const glm::vec3& p) const;
  // Island of a polygon, or -1 for an empty or stale id. O(1).
  int IslandOf(uint64_t poly) const;
  // Surface height under `p` on `poly`, or p.y when p lies outside it.
  float HeightAt(uint64_t poly, const glm::vec3& p) const;

  // Path corners from `from` to `to`, both snapped with FindNearest first; `corners` starts with
  // the snapped start and ends with the snapped goal (or the point nearest to it when Partial).
  // Cost: an A* over the polygons, tens of microseconds across a level.
  NavPathStatus FindPath(const glm::vec3& from, const glm::vec3& to,
                         std::vector<glm::vec3>& corners) const;
  // Walks the surface in a straight line from `from` towards `to` and reports the first edge that
  // stops it. `from` must be on the mesh.
  NavRayHit Raycast(const NavPoint& from, const glm::vec3& to) const;

  // Triangles of the built polygons (three vertices each), for debug drawing and tests.
  void CollectTriangles(std::vector<glm::vec3>& out) const;

  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
