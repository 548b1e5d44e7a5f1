// Building island by island must give the mesh one heightfield over the whole level gives: agents
// walk the same polygons whichever way the level was built. Only the detail triangles, which give
// heights, are drawn in the island's own frame: on flat ground they may split a polygon along the
// other diagonal (same heights), on slopes their samples sit elsewhere (within the sample error).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "NavTestLevel.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavMeshIslands.h"

namespace sky {
namespace {

using testing::AddCrate;
using testing::AddPlatform;

// What Detour keeps of a build, in its own order.
struct TileData {
  std::vector<float> verts;
  std::vector<unsigned short> polys;  // per polygon: vertex count, vertices, neighbours
  std::vector<unsigned short> bvTree;
  // Each polygon as its corner coordinates, sorted: the mesh whatever the order.
  std::vector<std::vector<float>> polygonSet;
};

TileData Read(const NavMesh& mesh) {
  TileData d;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh.impl().mesh)->getTile(0);
  const dtMeshHeader& h = *tile->header;
  d.verts.assign(tile->verts, tile->verts + h.vertCount * 3);
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = tile->polys[i];
    d.polys.push_back(p.vertCount);
    d.polys.insert(d.polys.end(), p.verts, p.verts + p.vertCount);
    d.polys.insert(d.polys.end(), p.neis, p.neis + p.vertCount);
    std::vector<float> corners;
    for (int k = 0; k < p.vertCount; ++k) {
      const float* v = &tile->verts[p.verts[k] * 3];
      corners.insert(corners.end(), v, v + 3);
    }
    d.polygonSet.push_back(corners);
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const dtBVNode& n = tile->bvTree[i];
    d.bvTree.insert(d.bvTree.end(), n.bmin, n.bmin + 3);
    d.bvTree.insert(d.bvTree.end(), n.bmax, n.bmax + 3);
  }
  std::sort(d.polygonSet.begin(), d.polygonSet.end());
  return d;
}

// The game's chain: tops of whole cells (12 x 14 at 0.2) 22 apart with sideways steps, each with
// a narrower foot below, crates and a block.
void Chain(NavGeometry& g) {
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 top(std::sin(i * 1.7f) * 3.0f, 0.0f, i * 22.0f);
    AddPlatform(g, top, {12, 14});
    AddPlatform(g, top - glm::vec3(0, 1.0f, 0), {9, 11}, false);
    AddCrate(g, top + glm::vec3(-3, 0, 2), {1.2f, 1.2f, 1.2f});
    AddCrate(g, top + glm::vec3(2.5f, 0, 4), {2.0f, 1.5f, 1.0f});
  }
}

// Islands at the same depth, side by side: Recast meets their cells row by row, interleaved.
void SideBySide(NavGeometry& g) {
  AddPlatform(g, {0, 0, 0}, {10, 12});
  AddPlatform(g, {16, 0.6f, 3}, {8, 8});
  AddPlatform(g, {-15, -0.4f, -2}, {6, 14});
}

// Islands of different depths: a small one crowded with crates beside a wide open one, so the
// watershed of the small one only begins once the deep one's has stepped down to it.
void DeepAndShallow(NavGeometry& g) {
  AddPlatform(g, {0, 0, 0}, {30, 30});
  AddPlatform(g, {1, 0, 30}, {9, 11});
  AddCrate(g, {-1.5f, 0, 28.5f}, {1.2f, 1.2f, 1.2f});
  AddCrate(g, {2.5f, 0, 31}, {1.0f, 1.0f, 3.0f});
  AddCrate(g, {0, 0, 33}, {3.0f, 1.0f, 0.8f});
  // Islands of every size step, two crates each: some deepest distances come out odd, some even.
  for (int i = 0; i < 12; ++i) {
    const glm::vec3 top(std::sin(i * 2.3f) * 4.0f, 0.0f, 50.0f + i * 18.0f);
    AddPlatform(g, top, {5.0f + 0.6f * i, 6.0f + 0.4f * i});
    AddCrate(g, top + glm::vec3(-1.0f, 0, 0.5f * i - 2.0f), {1.0f, 1.0f, 1.4f});
    AddCrate(g, top + glm::vec3(1.2f + 0.1f * i, 0, 1.0f), {0.8f, 1.0f, 2.0f});
  }
}

// Slopes and steps: the detail mesh samples heights, and the regions split at the ridge.
void Slopes(NavGeometry& g) {
  AddPlatform(g, {0, 0, 0}, {12, 12});
  const glm::mat4 ramp =
      glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0.8f, 4}), 0.3f, glm::vec3(1, 0, 0));
  g.AddBox(ramp, {3, 0.2f, 3});
  AddPlatform(g, {3, 2, 30}, {12, 12});
  const glm::mat4 tilted =
      glm::rotate(glm::translate(glm::mat4(1.0f), {3, 2.4f, 30}), 0.25f, glm::vec3(0, 0, 1));
  g.AddBox(tilted, {2, 0.2f, 4});
}

// Gaps of one cell and less: the pieces stay one island.
void NarrowGaps(NavGeometry& g) {
  AddPlatform(g, {0, 0, 0}, {8, 8});
  AddPlatform(g, {0, 0, 8.2f}, {8, 8});
  AddPlatform(g, {8.1f, 0, 0}, {8, 8});
  AddPlatform(g, {0, 0, 30}, {8, 8});
}

// An island with nothing to stand on (a wall, walkable only on its narrow top) beside real ones.
void BareIsland(NavGeometry& g) {
  AddPlatform(g, {0, 0, 0}, {10, 10});
  g.AddBox(glm::translate(glm::mat4(1.0f), {0, 3, 20}), {0.1f, 3, 4});
  AddPlatform(g, {0, 0, 40}, {10, 10});
}

// Footprints are inclusive cell rectangles: two that share a row or column of cells (touch
// exactly) are one island, since Recast would join their spans there; one cell apart they are two.
TEST(NavMeshIslands, FootprintsThatShareACellAreOneIsland) {
  rcConfig c{};
  c.cs = 1.0f;
  c.width = c.height = 40;
  const auto quad = [](NavGeometry& g, float x0, float x1) {
    g.AddTriangle({x0, 0, 0.5f}, {x1, 0, 0.5f}, {x1, 0, 5.5f});
  };
  const struct {
    const char* label;
    float secondFrom;  // the second quad's first x; the first ends at x = 5.5, in cell 5
    size_t islands;
  } cases[] = {{"share column 5", 5.2f, 1}, {"next column", 6.2f, 2}};
  for (const auto& k : cases) {
    NavGeometry g;
    quad(g, 0.5f, 5.5f);
    quad(g, k.secondFrom, 12.5f);
    EXPECT_EQ(FindIslands(g, c, 0).size(), k.islands) << k.label;
  }
}

TEST(NavMeshIslands, SplitBuildMatchesTheWholeGrid) {
  struct Case {
    const char* name;
    void (*fill)(NavGeometry&);
    bool sameOrder;  // islands follow each other along z, as Recast scans rows
    float cellSize;
    float heightError;  // how far the surface heights may differ
  };
  const Case cases[] = {
      {"chain", Chain, true, 0.2f, 0.0f},
      {"chain, default cells", Chain, true, 0.25f, 0.0f},
      {"side by side", SideBySide, false, 0.2f, 0.0f},
      {"deep and shallow", DeepAndShallow, true, 0.2f, 0.0f},
      {"deep and shallow, default cells", DeepAndShallow, true, 0.25f, 0.0f},
      {"slopes", Slopes, true, 0.2f, 0.1f},
      {"narrow gaps", NarrowGaps, true, 0.2f, 0.0f},
      {"bare island", BareIsland, true, 0.2f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavGeometry g;
    c.fill(g);
    NavMeshSettings settings;
    settings.cellSize = c.cellSize;
    settings.agentRadius = 0.35f;
    settings.minRegionArea = 1.0f;
    settings.splitIslands = false;
    NavMesh whole;
    ASSERT_TRUE(whole.Build(g, settings, "whole"));
    settings.splitIslands = true;
    NavMesh split;
    ASSERT_TRUE(split.Build(g, settings, "split"));

    EXPECT_EQ(split.polygonCount(), whole.polygonCount());
    EXPECT_EQ(split.islandCount(), whole.islandCount());
    const TileData a = Read(whole), b = Read(split);
    EXPECT_EQ(b.polygonSet, a.polygonSet);
    // Agents stand where the surface is: the same spots snap to the same heights on both.
    int snapped = 0;
    for (float z = g.boundsMin().z; z <= g.boundsMax().z; z += 0.37f) {
      for (float x = g.boundsMin().x; x <= g.boundsMax().x; x += 0.41f) {
        const glm::vec3 p(x, 1.0f, z);
        const glm::vec3 box(0.2f, 3.0f, 0.2f);
        const NavPoint pa = whole.FindNearest(p, box), pb = split.FindNearest(p, box);
        ASSERT_EQ(static_cast<bool>(pb), static_cast<bool>(pa)) << x << "," << z;
        if (!pa) continue;
        ++snapped;
        EXPECT_NEAR(pb.position.y, pa.position.y, c.heightError) << x << "," << z;
        EXPECT_EQ(glm::vec2(pb.position.x, pb.position.z), glm::vec2(pa.position.x, pa.position.z));
      }
    }
    EXPECT_GT(snapped, 100);
    if (!c.sameOrder) continue;
    EXPECT_EQ(b.verts, a.verts);
    EXPECT_EQ(b.polys, a.polys);
    EXPECT_EQ(b.bvTree, a.bvTree);
  }
}

}  // namespace
}  // namespace sky
