// Recast build of a NavMesh: voxelise the triangle soup, keep what an agent can stand on, trace
// regions into polygons island by island (NavMeshIslands.h) and hand them to Detour as one tile.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavMeshIslands.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

namespace sky {
namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxQueryNodes = 2048;

// Keeps Recast's own complaints; the builder hands them to its caller once the islands are done
// (workers never touch the log).
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::vector<std::string> errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) errors.emplace_back(msg);
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

constexpr int kMaxJoinedIndex = 0xfffe;  // 0xffff marks "none" in Recast's index arrays

// Cells of air kept around an island's footprint: the detail pass reads a cell past a polygon.
constexpr int kIslandMargin = 2;

struct Island {
  NavIsland source;
  BuildContext ctx;
  bool ok = false;
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh;  // null: nothing walkable on it
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh;
};

rcConfig MakeConfig(const NavMeshSettings& s, const NavGeometry& g) {
  rcConfig c{};
  c.cs = std::max(0.01f, s.cellSize);
  c.ch = std::max(0.01f, s.cellHeight);
  c.walkableSlopeAngle = s.agentMaxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxEdgeError;
  c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (c.cs * c.cs));
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // This Recast build crashes building detail meshes without samples, so at least one per cell.
  c.detailSampleDist = std::max(s.detailSampleDistance, c.cs);
  c.detailSampleMaxError = s.detailSampleMaxError;
  // A cell of margin keeps border polygons off the heightfield's edge.
  const glm::vec3 pad(c.cs * 2.0f, c.ch * 2.0f, c.cs * 2.0f);
  const glm::vec3 bmin = g.boundsMin() - pad;
  const glm::vec3 bmax = g.boundsMax() + glm::vec3(pad.x, s.agentHeight, pad.z);
  rcVcopy(c.bmin, Ptr(bmin));
  rcVcopy(c.bmax, Ptr(bmax));
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  return c;
}

// Walkable triangles keep the slope test; the others rasterise as blockers only.
std::vector<unsigned char> TriangleAreas(BuildContext& ctx, const NavGeometry& g,
                                         const rcConfig& c) {
  const int n = g.triangleCount();
  std::vector<unsigned char> areas(n, RC_NULL_AREA);
  const float* verts = &g.vertices()[0].x;
  const int* tris = reinterpret_cast<const int*>(g.indices().data());
  rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, verts, g.vertexCount(), tris, n,
                          areas.data());
  for (int i = 0; i < n; ++i) {
    if (!g.walkable()[i]) areas[i] = RC_NULL_AREA;
  }
  return areas;
}

// Labels every polygon with the connected set of polygons it belongs to.
void FloodIslands(NavMesh::Impl& m) {
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(m.mesh)->getTile(0);
  const int count = tile && tile->header ? tile->header->polyCount : 0;
  m.islands.assign(count, -1);
  m.islandCount = 0;
  std::vector<int> stack;
  for (int seed = 0; seed < count; ++seed) {
    if (m.islands[seed] >= 0) continue;
    const int island = m.islandCount++;
    m.islands[seed] = island;
    stack.push_back(seed);
    while (!stack.empty()) {
      const dtPoly& poly = tile->polys[stack.back()];
      stack.pop_back();
      for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        const int next = m.PolyIndex(tile->links[l].ref);
        if (next < 0 || m.islands[next] >= 0) continue;
        m.islands[next] = island;
        stack.push_back(next);
      }
    }
  }
}

// Steps that only look at an island's own cells, up to its distance field. Its triangles are
// rasterised on the level's grid (its corner and cell size), so the same arithmetic puts them in
// the same cells as one build over everything would; the island's footprint is then cut out.
bool BuildIslandField(const NavGeometry& g, const std::vector<unsigned char>& areas,
                      const rcConfig& c, const NavMeshSettings& settings, bool wholeGrid,
                      Island& island) {
  BuildContext& ctx = island.ctx;
  // The level's grid from its corner up to the island's far cell: cells past it would stay empty.
  const int width = island.source.rect.x1 + 1, height = island.source.rect.z1 + 1;
  const float bmax[3] = {c.bmin[0] + width * c.cs, c.bmax[1], c.bmin[2] + height * c.cs};
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> level(rcAllocHeightfield());
  if (!level || !rcCreateHeightfield(&ctx, *level, width, height, c.bmin, bmax, c.cs, c.ch)) {
    ctx.errors.push_back(Str("out of memory for a ", width, "x", height, " heightfield"));
    return false;
  }
  const std::vector<int>& triangles = island.source.triangles;
  std::vector<int> tris;
  std::vector<unsigned char> triAreas;
  tris.reserve(triangles.size() * 3);
  triAreas.reserve(triangles.size());
  for (int t : triangles) {
    for (int k = 0; k < 3; ++k) tris.push_back(static_cast<int>(g.indices()[t * 3 + k]));
    triAreas.push_back(areas[t]);
  }
  if (!rcRasterizeTriangles(&ctx, &g.vertices()[0].x, g.vertexCount(), tris.data(), triAreas.data(),
                            static_cast<int>(triangles.size()), *level, c.walkableClimb)) {
    return false;
  }
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> own;
  if (!wholeGrid) {
    own.reset(rcAllocHeightfield());
    if (!own || !CopyIsland(ctx, *level, island.source.rect, *own)) return false;
    level.reset();
  }
  rcHeightfield& solid = own ? *own : *level;
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, solid);
  // No ledge filter: a drop deeper than the climb already disconnects the cells, so erosion keeps
  // agents a radius away from it, and the filter would cost a tenth of the build.
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, solid);

  island.chf.reset(rcAllocCompactHeightfield());
  if (!island.chf ||
      !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, solid, *island.chf)) {
    return false;
  }
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *island.chf)) return false;
  return settings.monotonePartition || rcBuildDistanceField(&ctx, *island.chf);
}

// Runs first(i) for every island, then between() once, then second(i) for every island, spread
// over up to `threads` threads (the caller's among them). Islands share nothing, so the result
// does not depend on the thread count.
template <class First, class Between, class Second>
void ForEachIsland(int count, int threads, First first, Between between, Second second) {
  const int workers = std::clamp(threads, 1, std::max(count, 1));
  std::atomic<int> nextFirst{0}, nextSecond{0};
  std::barrier sync(workers, [&]() noexcept { between(); });
  auto work = [&] {
    for (int i; (i = nextFirst.fetch_add(1)) < count;) first(i);
    sync.arrive_and_wait();
    for (int i; (i = nextSecond.fetch_add(1)) < count;) second(i);
  };
  std::vector<std::thread> pool;
  pool.reserve(workers - 1);
  for (int w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

// The browser starts its workers with the page, a fixed pool (cmake/Web.cmake), and a thread
// asked for beyond it waits for a free one for good: there the build keeps to a few threads.
#ifdef __EMSCRIPTEN__
constexpr int kMaxBuildThreads = 2;
#else
constexpr int kMaxBuildThreads = 1 << 10;
#endif

int BuildThreads(const NavMeshSettings& settings) {
#ifdef __EMSCRIPTEN__
  // A thread started by a worker goes back to the pool only when the main thread's event loop
  // runs, which the headless game's blocking frame loop never does: one level's background build
  // would keep a worker for good, and a later level's build would wait for one forever.
  if (!emscripten_is_main_runtime_thread()) return 1;
#endif
  const int wanted = settings.buildThreads > 0
                         ? settings.buildThreads
                         : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(wanted, 1, kMaxBuildThreads);
}

// Regions to detail mesh. `maxDistance` is the deepest distance of the whole level: the watershed
// steps down from it, and starting every island at the same level keeps its regions as a
// whole-grid build draws them.
bool BuildIslandPolygons(const rcConfig& c, const NavMeshSettings& settings,
                         unsigned short maxDistance, Island& island) {
  BuildContext& ctx = island.ctx;
  rcCompactHeightfield& chf = *island.chf;
  if (chf.spanCount == 0) return true;
  if (settings.monotonePartition) {
    if (!rcBuildRegionsMonotone(&ctx, chf, 0, c.minRegionArea, c.mergeRegionArea)) return false;
  } else {
    chf.maxDistance = maxDistance;
    if (!rcBuildRegions(&ctx, chf, 0, c.minRegionArea, c.mergeRegionArea)) return false;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, chf, c.maxSimplificationError, c.maxEdgeLen, *cset)) {
    return false;
  }
  if (cset->nconts == 0) return true;
  island.pmesh.reset(rcAllocPolyMesh());
  if (!island.pmesh || !rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *island.pmesh)) {
    return false;
  }
  island.dmesh.reset(rcAllocPolyMeshDetail());
  return island.dmesh && rcBuildPolyMeshDetail(&ctx, *island.pmesh, chf, c.detailSampleDist,
                                               c.detailSampleMaxError, *island.dmesh);
}

}  // namespace

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                    std::string_view context) {
  std::vector<std::string> errors;
  const bool ok = Build(geometry, settings, context, errors);
  for (const std::string& e : errors) Log::Error(e);
  return ok;
}

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                    std::string_view context, std::vector<std::string>& errors) {
  Clear();
  Impl& m = *impl_;
  m.settings = settings;
  if (geometry.empty()) {
    errors.push_back(Str("nav mesh of '", context, "': no geometry to build from"));
    return false;
  }
  BuildContext ctx;
  const rcConfig c = MakeConfig(settings, geometry);
  const std::vector<unsigned char> areas = TriangleAreas(ctx, geometry, c);

  std::vector<NavIsland> found;
  if (settings.splitIslands) {
    found = FindIslands(geometry, c, kIslandMargin);
  } else {
    found.push_back({{0, 0, c.width - 1, c.height - 1}, {}});
    for (int t = 0; t < geometry.triangleCount(); ++t) found.back().triangles.push_back(t);
  }
  std::vector<Island> islands(found.size());
  for (size_t i = 0; i < found.size(); ++i) islands[i].source = std::move(found[i]);
  const bool wholeGrid = !settings.splitIslands;
  unsigned short maxDistance = 0;
  bool fieldsOk = true;
  ForEachIsland(
      static_cast<int>(islands.size()), BuildThreads(settings),
      [&](int i) {
        islands[i].ok = BuildIslandField(geometry, areas, c, settings, wholeGrid, islands[i]);
      },
      [&] {
        for (const Island& island : islands) {
          fieldsOk = fieldsOk && island.ok;
          if (island.ok) maxDistance = std::max(maxDistance, island.chf->maxDistance);
        }
      },
      [&](int i) {
        if (fieldsOk) islands[i].ok = BuildIslandPolygons(c, settings, maxDistance, islands[i]);
      });

  NavJoinedMesh joined;
  bool ok = true;
  for (Island& island : islands) {
    for (const std::string& e : island.ctx.errors)
      errors.push_back(Str("nav mesh of '", context, "': ", e));
    ok = ok && island.ok;
    if (!ok || !island.pmesh || !island.dmesh) continue;
    // Detour indexes vertices and polygons with 16 bits, as one heightfield's mesh would.
    if (joined.vertCount() + island.pmesh->nverts > kMaxJoinedIndex ||
        joined.polyCount() + island.pmesh->npolys > kMaxJoinedIndex) {
      errors.push_back(Str("nav mesh of '", context, "': more than ", kMaxJoinedIndex,
                           " vertices or polygons (raise the cell size)"));
      return false;
    }
    joined.Append(*island.pmesh, *island.dmesh, island.source.rect, c);
  }
  if (!ok) return false;
  if (joined.polyCount() == 0) {
    errors.push_back(Str("nav mesh of '", context, "': nothing walkable in ",
                         geometry.triangleCount(),
                         " triangles (check the walkable layers and the agent size)"));
    return false;
  }
  for (int i = 0; i < joined.polyCount(); ++i) {
    joined.flags[i] = joined.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = joined.verts.data();
  params.vertCount = joined.vertCount();
  params.polys = joined.polys.data();
  params.polyAreas = joined.areas.data();
  params.polyFlags = joined.flags.data();
  params.polyCount = joined.polyCount();
  params.nvp = joined.nvp;
  params.detailMeshes = joined.detailMeshes.data();
  params.detailVerts = joined.detailVerts.data();
  params.detailVertsCount = static_cast<int>(joined.detailVerts.size() / 3);
  params.detailTris = joined.detailTris.data();
  params.detailTriCount = static_cast<int>(joined.detailTris.size() / 4);
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  // The bounds a whole-grid polygon mesh carries: the grid's, raised by the agent's height.
  rcVcopy(params.bmin, c.bmin);
  rcVcopy(params.bmax, c.bmax);
  params.bmax[1] += c.walkableHeight * c.ch;
  params.cs = c.cs;
  params.ch = c.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    errors.push_back(Str("nav mesh of '", context, "': Detour rejected the polygon mesh (",
                         joined.polyCount(), " polygons, ", joined.vertCount(), " vertices)"));
    return false;
  }
  m.mesh = dtAllocNavMesh();
  if (!m.mesh || dtStatusFailed(m.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    m.Free();
    return false;
  }
  m.query = dtAllocNavMeshQuery();
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, kMaxQueryNodes))) {
    m.Free();
    return false;
  }
  m.filter.setIncludeFlags(kWalkFlag);
  m.filter.setExcludeFlags(0);
  FloodIslands(m);
  return true;
}

}  // namespace sky
