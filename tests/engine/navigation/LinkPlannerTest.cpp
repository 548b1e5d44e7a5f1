// Route planning across off-mesh links: islands, air points, chains and directions.

#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/navigation/LinkPlanner.h"
#include "engine/navigation/NavMesh.h"

namespace sky {
namespace {

using Kind = NavLeg::Kind;

// Three platforms in a row along +z (A at z 0, B at z 22, C at z 44, C not linked to anything
// unless a case says so) and two hook points in the air between A and B.
class Level : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since the cases only read the mesh. Links are not part of it:
  // they are passed to each plan, so every case can bring its own.
  static void SetUpTestSuite() {
    NavGeometry g;
    testing::AddPlatform(g, {0, 0, 0}, {12, 14});
    testing::AddPlatform(g, {0, 0, 22}, {12, 14});
    testing::AddPlatform(g, {0, 0, 44}, {12, 14});
    mesh_ = new NavMesh();
    ASSERT_TRUE(mesh_->Build(g, {}, "LinkPlannerTest"));
  }
  static void TearDownTestSuite() { delete mesh_; }

  // Turns a point into the start of a plan, including the island it lies on. Points in the air are
  // set up by hand in the tests instead.
  static NavPlace At(const glm::vec3& p) { return LocatePlace(*mesh_, p, {1, 1, 1}); }
  static std::vector<Kind> Kinds(const NavRoute& r) {
    std::vector<Kind> k;
    for (const NavLeg& leg : r.legs) k.push_back(leg.kind);
    return k;
  }

  // Both rims lie half a unit inside their platforms, which end at z 7 and begin at z 15, so a
  // link's end still finds mesh to land on.
  static constexpr glm::vec3 kRimA{0, 0, 6.5f};   // A's far edge
  static constexpr glm::vec3 kRimB{0, 0, 15.5f};  // B's near edge
  static constexpr glm::vec3 kHook1{1, 3, 9};
  static constexpr glm::vec3 kHook2{-1, 3, 13};
  static NavMesh* mesh_;
};
// A static member that isn't inline needs this one definition outside the class. It stays null
// until SetUpTestSuite runs.
NavMesh* Level::mesh_ = nullptr;

TEST_F(Level, RoutesFollowTheIslandsAndLinks) {
  struct Case {
    const char* name;
    glm::vec3 from, to;
    std::vector<NavLinkInfo> links;
    std::vector<Kind> legs;
  };
  const Case cases[] = {
      {"same island: one walk", {-3, 0, -3}, {3, 0, 4}, {}, {Kind::Walk}},
      {"across one link",
       {0, 0, -3},
       {0, 0, 24},
       {{kRimA, kRimB}},
       {Kind::Walk, Kind::Cross, Kind::Walk}},
      {"chain through two air points",
       {0, 0, -3},
       {0, 0, 24},
       {{kRimA, kHook1}, {kHook1, kHook2}, {kHook2, kRimB}},
       {Kind::Walk, Kind::Cross, Kind::Cross, Kind::Cross, Kind::Walk}},
      {"a bidirectional link walked backwards",
       {0, 0, 24},
       {0, 0, -3},
       {{kRimA, kRimB}},
       {Kind::Walk, Kind::Cross, Kind::Walk}},
      {"two hops over two platforms",
       {0, 0, -3},
       {0, 0, 46},
       {{kRimA, kRimB}, {{0, 0, 28.5f}, {0, 0, 37.5f}}},
       {Kind::Walk, Kind::Cross, Kind::Walk, Kind::Cross, Kind::Walk}},
      {"a destination at a hook ends in the air",
       {0, 0, -3},
       {1.5f, 3.5f, 9},
       {{kRimA, kHook1}},
       {Kind::Walk, Kind::Cross}},
  };
  for (const Case& c : cases) {
    const NavRoute r = PlanRoute(*mesh_, At(c.from), c.to, c.links);
    ASSERT_TRUE(r.found) << c.name;
    EXPECT_EQ(Kinds(r), c.legs) << c.name;
    ASSERT_FALSE(r.legs.empty()) << c.name;
    const NavLeg& last = r.legs.back();
    // Only a walk can end on the requested point. The hook case asks for a spot about 0.7 from
    // hook 1, and its last crossing ends at the hook itself.
    if (last.kind == Kind::Walk) {
      EXPECT_LT(glm::distance(last.target.position, c.to), 0.2f) << c.name;
    }
    EXPECT_GT(r.length, 0.0f) << c.name;
  }
}

TEST_F(Level, CrossingsLandWhereTheLinkEndsNow) {
  // Built for a link to B; the end moved to C before planning.
  const std::vector<NavLinkInfo> links = {{kRimA, {0, 0, 38}}};
  // z 38 is on C, which begins at z 37, so the one link skips B altogether: B has a mesh but no
  // way in, and the plan to it below must fail.
  const NavRoute r = PlanRoute(*mesh_, At({0, 0, 0}), {0, 0, 44}, links);
  ASSERT_TRUE(r.found);
  ASSERT_EQ(r.legs.size(), 3u);
  EXPECT_EQ(r.legs[1].kind, Kind::Cross);
  EXPECT_NEAR(r.legs[1].target.position.z, 38.0f, 0.5f);
  EXPECT_EQ(r.legs[1].target.island, At({0, 0, 44}).island);
  EXPECT_FALSE(PlanRoute(*mesh_, At({0, 0, 0}), {0, 0, 22}, links).found) << "B is cut off now";
}

TEST_F(Level, StartingInTheAirLeavesOverTheLinkThatStartsThere) {
  // Only the position is set, so the place belongs to no island and the plan can't begin with a
  // walk.
  NavPlace hook;
  hook.position = kHook1;
  // The second link starts 0.3 beside the hook and must still count as starting there. The first
  // one also touches the hook but leads back to A, so the route has to pick index 1.
  const std::vector<NavLinkInfo> links = {{kRimA, kHook1}, {kHook1 + glm::vec3(0.3f, 0, 0), kRimB}};
  const NavRoute r = PlanRoute(*mesh_, hook, {0, 0, 24}, links);
  ASSERT_TRUE(r.found);
  ASSERT_EQ(Kinds(r), (std::vector<Kind>{Kind::Cross, Kind::Walk}));
  EXPECT_EQ(r.legs[0].link, 1);
  const NavRoute stay = PlanRoute(*mesh_, hook, kHook1, links);
  EXPECT_TRUE(stay.found);
  // An empty list of legs is also a success, so callers must read `found` to tell "already there"
  // from "no way".
  EXPECT_TRUE(stay.legs.empty()) << "already at the destination";
}

TEST_F(Level, NoRouteWithoutAUsableLink) {
  struct Case {
    const char* name;
    NavPlace from;
    glm::vec3 to;
    std::vector<NavLinkInfo> links;
  };
  // Far above the links' ends, so none is close enough to leave by. In the broken chain below the
  // hooks are about 4.5 apart, too far to be joined without a link.
  NavPlace lostInAir;
  lostInAir.position = {0, 10, 10};
  const Case cases[] = {
      {"no links", At({0, 0, 0}), {0, 0, 22}, {}},
      {"one-way link the wrong way", At({0, 0, 22}), {0, 0, 0}, {{kRimA, kRimB, false}}},
      {"destination off every mesh and link", At({0, 0, 0}), {40, 0, 0}, {{kRimA, kRimB}}},
      {"air start with no link nearby", lostInAir, {0, 0, 0}, {{kRimA, kRimB}}},
      {"chain broken in the air", At({0, 0, 0}), {0, 0, 22}, {{kRimA, kHook1}, {kHook2, kRimB}}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PlanRoute(*mesh_, c.from, c.to, c.links).found) << c.name;
  }
}

TEST_F(Level, CostPrefersTheShorterCrossing) {
  // Both links are 9 long, so the walks decide: 6.5 + 9 + 6.5 = 22 through the middle against
  // about 8.2 + 9 + 8.2 = 25.4 by way of x 5.
  const std::vector<NavLinkInfo> links = {{{5, 0, 6.5f}, {5, 0, 15.5f}}, {kRimA, kRimB}};
  const NavRoute r = PlanRoute(*mesh_, At({0, 0, 0}), {0, 0, 22}, links);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.legs[1].link, 1);
  std::vector<NavLinkInfo> expensive = links;
  // A tenfold cost on the middle link outweighs the extra 3.4 of walking, so the choice flips to
  // index 0 although the geometry is unchanged.
  expensive[1].costScale = 10.0f;
  EXPECT_EQ(PlanRoute(*mesh_, At({0, 0, 0}), {0, 0, 22}, expensive).legs[1].link, 0);
}

// One scratch and one route carried from plan to plan (as the agents share them): a long chain,
// a short hop, a cut-off goal and the chain again must each come out as a fresh plan does, with
// nothing left over from the plan before.
TEST_F(Level, PlansReusingTheirListsMatchFreshPlans) {
  struct Step {
    glm::vec3 from, to;
    std::vector<NavLinkInfo> links;
  };
  // The order matters: the short route follows a longer one and the failing plan follows a
  // success, so leftover legs or a stale `found` would show up as a difference.
  const std::vector<Step> steps = {
      {{0, 0, -3}, {0, 0, 24}, {{kRimA, kHook1}, {kHook1, kHook2}, {kHook2, kRimB}}},
      {{0, 0, 0}, {0, 0, 24}, {{kRimA, kRimB}}},
      {{0, 0, 0}, {0, 0, 44}, {{kRimA, kRimB}}},
      {{0, 0, -3}, {0, 0, 24}, {{kRimA, kHook1}, {kHook1, kHook2}, {kHook2, kRimB}}},
  };
  // Declared outside the loop on purpose, so each plan gets the lists just as the one before left
  // them.
  NavPlanScratch scratch;
  NavRoute reused;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const NavRoute fresh = PlanRoute(*mesh_, At(s.from), s.to, s.links);
    PlanRoute(*mesh_, At(s.from), s.to, s.links, {}, scratch, reused);
    EXPECT_EQ(reused.found, fresh.found) << "step " << i;
    EXPECT_EQ(Kinds(reused), Kinds(fresh)) << "step " << i;
    EXPECT_FLOAT_EQ(reused.length, fresh.length) << "step " << i;
    EXPECT_EQ(reused.goal.island, fresh.goal.island) << "step " << i;
  }
  // Comparing the two plans only shows that they agree. This pins down that the third step really
  // is a failure and not two equal routes.
  EXPECT_FALSE(PlanRoute(*mesh_, At({0, 0, 0}), {0, 0, 44}, steps[2].links).found)
      << "C is not linked: the third step must fail";
}

}  // namespace
}  // namespace sky
