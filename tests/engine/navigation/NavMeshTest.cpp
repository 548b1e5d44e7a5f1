// The nav mesh core: build from triangle soup, nearest point, paths, ray casts and islands.

#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/navigation/NavMesh.h"

namespace sky {
namespace {

using testing::AddCrate;
using testing::AddPlatform;

// One 12 x 14 platform with its top at y = 0, a 2 x 2 crate in the middle.
class PlatformMesh : public ::testing::Test {
 protected:
  void SetUp() override {
    AddPlatform(geometry, {0, 0, 0}, {12, 14});
    AddCrate(geometry, {0, 0, 0}, {2, 1.5f, 2});
    // A fatal failure here makes gtest skip the test body, so no test goes on to query a mesh that
    // was not built.
    ASSERT_TRUE(mesh.Build(geometry, {}, "PlatformMesh"));
  }
  NavGeometry geometry;
  NavMesh mesh;
};

// Start and goal share x = 0 and the crate covers x -1 to 1, so the path must bend at least once:
// start, one bend and goal are the three corners asked for.
TEST_F(PlatformMesh, PathRunsAroundTheCrateAndStaysOnTheTop) {
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh.FindPath({0, 0, -5}, {0, 0, 5}, corners), NavPathStatus::Complete);
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the crate";
  EXPECT_NEAR(glm::distance(corners.front(), glm::vec3(0, 0, -5)), 0.0f, 0.15f);
  EXPECT_NEAR(glm::distance(corners.back(), glm::vec3(0, 0, 5)), 0.0f, 0.15f);
  // The rim limit is half the width less the radius, 6 - 0.35 = 5.65. Being clear of the square
  // crate takes distance along one axis alone, hence the "or" below: (1.4, 0.2) passes, (1.2, 1.2)
  // does not.
  for (const glm::vec3& c : corners) {
    EXPECT_NEAR(c.y, 0.0f, 0.2f);
    EXPECT_LE(std::abs(c.x), 6.0f - 0.35f) << "corners keep the agent radius from the rim";
    // Every corner keeps the radius off the crate (half size 1 + 0.4).
    EXPECT_TRUE(std::abs(c.x) >= 1.3f || std::abs(c.z) >= 1.3f) << c.x << "," << c.z;
  }
}

TEST_F(PlatformMesh, NearestPointSnapsOntoTheSurfaceOrFindsNothing) {
  const NavPoint above = mesh.FindNearest({3, 0.8f, 2});
  ASSERT_TRUE(above);
  EXPECT_NEAR(above.position.y, 0.0f, 0.15f);
  EXPECT_NEAR(above.position.x, 3.0f, 0.01f);
  EXPECT_FALSE(mesh.FindNearest({3, 10, 2})) << "far above: out of the search box";
  EXPECT_FALSE(mesh.FindNearest({30, 0, 0}));
  // Asked at the height of the crate's top with a reach too short for the floor 1.5 below, so a
  // hit could come from that top alone.
  EXPECT_FALSE(mesh.FindNearest({0, 1.5f, 0}, {0.3f, 0.3f, 0.3f}))
      << "the crate's top is too small";
}

// Three rays leave the same point: along x = -4, which misses the crate, through the origin, where
// the crate stands, and out past the rim at x = -6.
TEST_F(PlatformMesh, RaycastStopsAtTheEdgeAndPassesOpenFloor) {
  const NavPoint from = mesh.FindNearest({-4, 0, -5});
  ASSERT_TRUE(from);
  const NavRayHit open = mesh.Raycast(from, {-4, 0, 5});
  EXPECT_FALSE(open.hit);
  const NavRayHit crate = mesh.Raycast(from, {4, 0, 5});
  EXPECT_TRUE(crate.hit) << "the diagonal crosses the crate";
  const NavRayHit rim = mesh.Raycast(from, {-20, 0, -5});
  ASSERT_TRUE(rim.hit);
  EXPECT_NEAR(rim.point.x, -6.0f + 0.4f, 0.25f);
  // The normal points from the edge back onto the platform, here towards +x.
  EXPECT_GT(rim.normal.x, 0.5f);
}

TEST(NavMesh, SeparatePlatformsAreSeparateIslands) {
  NavGeometry g;
  AddPlatform(g, {0, 0, 0}, {12, 14});
  AddPlatform(g, {2, 0, 22}, {12, 14});
  AddPlatform(g, {-1, 3, 44}, {10, 12});
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(g, {}, "islands"));
  EXPECT_EQ(mesh.islandCount(), 3);
  const int a = mesh.IslandOf(mesh.FindNearest({0, 0, 0}).poly);
  const int b = mesh.IslandOf(mesh.FindNearest({2, 0, 22}).poly);
  const int c = mesh.IslandOf(mesh.FindNearest({-1, 3, 44}).poly);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // Two points on one platform must share an id; without this, an id per polygon would pass the
  // inequalities above.
  EXPECT_EQ(a, mesh.IslandOf(mesh.FindNearest({4, 0, 5}).poly));
  std::vector<glm::vec3> corners;
  EXPECT_EQ(mesh.FindPath({0, 0, 0}, {2, 0, 22}, corners), NavPathStatus::Partial);
  ASSERT_FALSE(corners.empty());
  // The first platform spans z -7 to 7 and the second begins at z 15, so the path has to give up
  // before 7.
  EXPECT_LT(corners.back().z, 7.0f) << "a partial path ends on the start's island";
  // 0 is Detour's null polygon reference, so it belongs to no island.
  EXPECT_EQ(mesh.IslandOf(0), -1);
}

TEST(NavMesh, BadInputLeavesAnEmptyMesh) {
  struct Case {
    const char* name;
    void (*fill)(NavGeometry&);
  };
  const Case cases[] = {
      {"no geometry", [](NavGeometry&) {}},
      {"only blockers",
       [](NavGeometry& g) {
         AddPlatform(g, {0, 0, 0}, {12, 14}, false);
       }},
      {"too steep",
       [](NavGeometry& g) {
         // The triangle faces up but climbs 10 over a depth of 2, about 79 degrees, so the slope
         // and not the winding rules it out.
         g.AddTriangle({0, 0, 0}, {0, 10, 2}, {10, 10, 2});
       }},
      {"narrower than the agent",
       [](NavGeometry& g) {
         // Eroding 0.35 from both long sides takes 0.7, more than the width of 0.6.
         AddPlatform(g, {0, 0, 0}, {0.6f, 10});
       }},
  };
  for (const Case& c : cases) {
    NavGeometry g;
    c.fill(g);
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(g, {}, c.name)) << c.name;
    EXPECT_TRUE(mesh.empty()) << c.name;
    EXPECT_FALSE(mesh.FindNearest({0, 0, 0})) << c.name;
    std::vector<glm::vec3> corners;
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {1, 0, 1}, corners), NavPathStatus::Invalid) << c.name;
  }
}

TEST(NavMesh, RebuildReplacesTheMeshAndChangesTheVersion) {
  NavGeometry first, second;
  AddPlatform(first, {0, 0, 0}, {12, 14});
  AddPlatform(second, {0, 0, 40}, {12, 14});
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(first, {}, "first"));
  // Taken before the second build, since the same mesh object is rebuilt in place.
  const uint32_t v = mesh.version();
  ASSERT_TRUE(mesh.Build(second, {}, "second"));
  EXPECT_NE(mesh.version(), v);
  EXPECT_FALSE(mesh.FindNearest({0, 0, 0}));
  EXPECT_TRUE(mesh.FindNearest({0, 0, 40}));
}

TEST(NavGeometry, MeshesDropBrokenTrianglesAndTrackBounds) {
  NavGeometry g;
  const glm::vec3 verts[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const uint32_t indices[] = {0, 2, 1, 0, 1, 7, 2};  // one good, one out of range, one partial
  g.AddMesh(verts, indices, glm::translate(glm::mat4(1.0f), glm::vec3(5, 1, 0)));
  EXPECT_EQ(g.triangleCount(), 1);
  EXPECT_EQ(g.boundsMin(), glm::vec3(5, 1, 0));
  EXPECT_EQ(g.boundsMax(), glm::vec3(6, 1, 1));
  // The bounds checked below show that the height of 2 includes the round caps: y runs from -1 to
  // 1, not from -1.5 to 1.5.
  g.AddCapsule(glm::mat4(1.0f), 0.5f, 2.0f, false);
  EXPECT_FLOAT_EQ(g.boundsMin().y, -1.0f);
  EXPECT_FLOAT_EQ(g.boundsMax().y, 1.0f);
  EXPECT_EQ(g.walkable().back(), 0);
}

}  // namespace
}  // namespace sky
