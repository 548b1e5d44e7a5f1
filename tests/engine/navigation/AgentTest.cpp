// Agents in a scene: walking a platform, crossing links (moved after the build, chained through
// air points), keeping apart, and coping with unreachable goals and missing meshes.

#include <gtest/gtest.h>

#include <functional>

#include "NavTestLevel.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// Platforms A (z 0), B (z 22) and C (z 44), each 12 x 14 with its top at y = 0, under one level.
class NavScene : public ::testing::Test {
 protected:
  // Each platform is centred at y -0.5 so that its top lies at 0. At 14 deep and 22 apart, A ends
  // at z 7 and B begins at z 15, leaving a gap of 8 that can't be walked.
  void SetUp() override {
    level = h.Create("Level");
    for (float z : {0.0f, 22.0f, 44.0f}) {
      GameObject* p = h.Create("Platform", level);
      p->transform().SetPosition({0, -0.5f, z});
      p->AddComponent<testing::BoxSource>();
    }
    surface = level->AddComponent<NavMeshSurface>();
  }

  // ASSERT macros need a function returning void, and they leave only that function: after a
  // failed build the test body still runs on.
  void Build() { ASSERT_TRUE(surface->Build()); }

  NavMeshAgent* Agent(const glm::vec3& at, const char* name = "Agent") {
    GameObject* go = h.Create(name);
    go->transform().SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }

  // Hands back the transform itself, so a test can move the point later and every link that holds
  // it as its end follows.
  Transform& Point(const glm::vec3& at, const char* name = "Point") {
    GameObject* go = h.Create(name, level);
    go->transform().SetPosition(at);
    return go->transform();
  }

  // The link's own position is its start. The end is kept as a pointer to a transform, not as a
  // copied position, so `end` has to outlive the link's use.
  OffMeshLink* Link(const glm::vec3& start, Transform* end) {
    GameObject* go = h.Create("Link", level);
    go->transform().SetPosition(start);
    OffMeshLink* link = go->AddComponent<OffMeshLink>();
    link->endTransform = end;
    return link;
  }

  // Steps frames until `done` holds (true) or `seconds` pass (false); `each` runs every frame.
  bool RunUntil(const std::function<bool()>& done, double seconds,
                const std::function<void()>& each = {}) {
    // Counts 60 steps to a second, so 8 seconds allow 480 frames. A step always comes before
    // `done` is asked, and `each` runs before it too, so the frame that ends the wait is also
    // observed.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h.Step();
      if (each) each();
      if (done()) return true;
    }
    return false;
  }

  static bool Near(const glm::vec3& a, const glm::vec3& b, float d) {
    return glm::distance(a, b) <= d;
  }

  // gtest makes a new fixture for every test, so no scene, mesh or agent carries over from one
  // test to the next. The two pointers below only refer to objects made through the harness.
  testing::SceneHarness h;
  GameObject* level = nullptr;
  NavMeshSurface* surface = nullptr;
};

TEST_F(NavScene, WalksAroundTheCrateToItsDestinationOnTheSurface) {
  GameObject* crate = h.Create("Crate", level);
  // With half extents of 2, 1 and 1 the crate stands on the platform from y 0 to 2, covering x -2
  // to 2 and z -1 to 1, right across the straight line from start to goal.
  crate->transform().SetPosition({0, 1, 0});
  crate->AddComponent<testing::BoxSource>()->halfExtents = {2, 1, 1};
  Build();
  NavMeshAgent* agent = Agent({0, 0, -5});
  agent->baseOffset = 0.9f;  // the object's origin at the hips
  const glm::vec3 goal(0, 0, 5);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->hasPath());
  h.Step();
  EXPECT_FALSE(agent->pathPending());
  // The straight line is 10 long. Passing a corner at about x 2.3 takes roughly 4.6 + 2 + 4.6 =
  // 11.2, so anything above 10.2 proves a detour.
  EXPECT_GT(agent->remainingDistance(), 10.2f) << "around the crate, not through it";
  float lowest = 1e9f, highest = -1e9f, closestToCrate = 1e9f;
  const bool arrived = RunUntil([&] { return !agent->hasPath(); }, 8,
                                [&] {
                                  const glm::vec3 p = agent->transform().position();
                                  lowest = std::min(lowest, p.y);
                                  highest = std::max(highest, p.y);
                                  // Only frames alongside the crate count, where |z| is below 1.
                                  // Elsewhere the agent may rightly be near x 0, as it is at the
                                  // start and the goal.
                                  if (std::abs(p.z) < 1.0f)
                                    closestToCrate = std::min(closestToCrate, std::abs(p.x));
                                });
  ASSERT_TRUE(arrived);
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  EXPECT_TRUE(agent->isOnNavMesh());
  // position() is the point on the mesh and leaves out baseOffset, while the transform sampled for
  // the heights below includes it. That is why one is compared with y 0 and the other with 0.9.
  EXPECT_LT(glm::distance(agent->position(), goal), 0.2f);
  EXPECT_NEAR(lowest, 0.9f, 0.15f);
  EXPECT_NEAR(highest, 0.9f, 0.15f);
  EXPECT_GE(closestToCrate, 2.0f + 0.3f) << "kept its radius off the crate";
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  // The walk runs towards +z. A forward z above 0.5 means the agent faces within 60 degrees of
  // that direction.
  EXPECT_GT(agent->transform().forward().z, 0.5f) << "turned towards where it walked";
}

TEST_F(NavScene, StopsShortByTheStoppingDistanceAndHoldsWhileStopped) {
  Build();
  NavMeshAgent* agent = Agent({0, 0, -5});
  agent->stoppingDistance = 2.0f;
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 6));
  // The path counts as finished 2 units before the goal, at about z 3, so hasPath() turning false
  // doesn't mean the agent stands on its destination.
  EXPECT_NEAR(glm::distance(agent->position(), glm::vec3(0, 0, 5)), 2.0f, 0.3f);

  // Back to zero, or the second walk would also end 2 units short and miss the 0.2 tolerance at
  // the end.
  agent->stoppingDistance = 0.0f;
  agent->isStopped = true;
  ASSERT_TRUE(agent->SetDestination({0, 0, -5}));
  // The first second lets any leftover motion die out before the reference position is taken. The
  // next one then measures holding still, not braking.
  h.StepSeconds(1.0);
  const glm::vec3 held = agent->position();
  h.StepSeconds(1.0);
  EXPECT_LT(glm::distance(agent->position(), held), 0.05f);
  EXPECT_TRUE(agent->hasPath()) << "stopped keeps its path";
  // Clearing the flag is enough to set off: the path accepted while stopped is still there, and no
  // second SetDestination is made.
  agent->isStopped = false;
  EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 6));
  EXPECT_LT(glm::distance(agent->position(), glm::vec3(0, 0, -5)), 0.2f);
}

TEST_F(NavScene, ADisabledAgentHoldsStillAndDropsItsPath) {
  Build();
  NavMeshAgent* agent = Agent({0, 0, -4});
  ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
  h.StepSeconds(0.5);
  agent->SetEnabled(false);  // an enemy grabbed by the rope
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, 4}));
  agent->transform().SetPosition({3, 0, 0});  // dragged elsewhere meanwhile
  h.StepSeconds(0.5);
  // Compared exactly, since a disabled agent must not write to the transform at all, not even a
  // small correction.
  EXPECT_EQ(agent->transform().position(), glm::vec3(3, 0, 0));
  // Enabling places the agent from where its transform is now, without waiting for a frame, but
  // the walk from before is gone and needs a new SetDestination.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  h.StepSeconds(0.5);
  EXPECT_LT(glm::distance(agent->transform().position(), glm::vec3(3, 0, 0)), 0.15f);
  ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
  EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 4));
}

TEST_F(NavScene, CrossesToTheNextPlatformOverALinkWhoseEndMovedAfterTheBuild) {
  // At z 37.5 the end lies on C, which begins at z 37. Moved to 15.5 it lies on B, so a planner
  // still using the position from the build would find no way to z 25.
  Transform& endPoint = Point({0, 0, 37.5f}, "EndPoint");  // first aimed at C
  OffMeshLink* link = Link({0, 0, 6.5f}, &endPoint);
  Build();
  endPoint.SetPosition({0, 0, 15.5f});  // the level chains A to B after building the mesh
  NavMeshAgent* agent = Agent({0, 0, -4});
  agent->speed = 5.0f;
  ASSERT_TRUE(agent->SetDestination({0, 0, 25}));
  bool crossed = false, offMeshWhileCrossing = true;
  float crossingProgress = 0.0f;
  ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 8,
                       [&] {
                         // Frames on the ground are skipped. `offMeshWhileCrossing` starts true
                         // and a single bad frame clears it for good, so `crossed` is needed to
                         // show that some frame was checked at all.
                         if (!agent->isOnOffMeshLink()) return;
                         crossed = true;
                         offMeshWhileCrossing = offMeshWhileCrossing && !agent->isOnNavMesh();
                         const OffMeshLinkData data = agent->currentOffMeshLinkData();
                         EXPECT_EQ(data.link.get(), link);
                         EXPECT_GE(data.progress, crossingProgress);
                         crossingProgress = data.progress;
                         // The current end is at z 15.5 and the one from build time was at 37.5,
                         // so the limit of 17 tells them apart.
                         EXPECT_LT(data.endPosition.z, 17.0f);
                       }));
  EXPECT_TRUE(crossed);
  EXPECT_TRUE(offMeshWhileCrossing);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(glm::distance(agent->position(), glm::vec3(0, 0, 25)), 0.2f);
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
}

TEST_F(NavScene, SwingsAlongAChainOfTwoHooksInTheAirOntoTheNextPlatform) {
  Transform& hook1 = Point({1, 3, 9}, "Hook1");
  Transform& hook2 = Point({-1, 3, 13}, "Hook2");
  Transform& endPoint = Point({0, 0, 15.5f}, "EndPoint");
  // The chain holds together by position: each link starts exactly where the one before it ends,
  // first at hook 1 and then at hook 2. Neither hook has mesh under it to walk over.
  Link({0, 0, 6.5f}, &hook1);
  OffMeshLink* fromHook1 = Link(hook1.position(), &hook2);
  Link(hook2.position(), &endPoint);
  Build();
  NavMeshAgent* agent = Agent({0, 0, -2});

  // The player is sent to the first hook: it ends there, in the air.
  ASSERT_TRUE(agent->SetDestination(hook1.position()));
  ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10));
  EXPECT_LT(glm::distance(agent->position(), hook1.position()), 0.05f);
  // A path may end off the mesh: the agent hangs at the hook with no path left, and that spot has
  // to serve as the start of the next plan.
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().y, 3.0f, 0.05f);

  // From the hook, on to platform B over the second hook.
  bool passedHook2 = false;
  ASSERT_TRUE(agent->SetDestination({0, 0, 24}));
  ASSERT_TRUE(RunUntil(
      [&] { return !agent->hasPath(); }, 10,
      [&] {
        // Latched, because the agent is at the hook only in passing. Some frame has to fall within
        // 0.05 of it, so the crossing can't cut the corner between two links.
        passedHook2 = passedHook2 || Near(agent->position(), hook2.position(), 0.05f);
        if (agent->isOnOffMeshLink() && agent->currentOffMeshLinkData().link.get() == fromHook1) {
          // Both hooks are at y 3, so the height must hold along the whole middle link. The first
          // and last links run to or from the ground and are left out.
          EXPECT_GT(agent->position().y, 2.9f) << "hook to hook stays in the air";
        }
      }));
  EXPECT_TRUE(passedHook2);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(glm::distance(agent->position(), glm::vec3(0, 0, 24)), 0.2f);
}

TEST_F(NavScene, ManualTraversalWaitsOnTheLinkUntilTheGameCompletesIt) {
  Transform& endPoint = Point({0, 0, 15.5f}, "EndPoint");
  Link({0, 0, 6.5f}, &endPoint);
  Build();
  NavMeshAgent* agent = Agent({0, 0, 0});
  // With this off the agent still walks to the link and enters it, but stays at its start until
  // CompleteOffMeshLink() is called.
  agent->autoTraverseOffMeshLink = false;
  ASSERT_TRUE(agent->SetDestination({0, 0, 22}));
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 5));
  h.StepSeconds(2.0);
  EXPECT_TRUE(agent->isOnOffMeshLink()) << "waits for the game";
  EXPECT_LT(agent->transform().position().z, 7.0f);
  // A spot over the gap, with no mesh below. While the agent is on a link, moving it by hand is
  // part of the crossing and must not drop the path.
  agent->transform().SetPosition({0, 2, 11});  // the game's jump arc
  h.Step();
  agent->CompleteOffMeshLink();
  EXPECT_FALSE(agent->isOnOffMeshLink());
  // Completing the link puts the agent on the mesh at once, with no step between, and the rest of
  // the route to z 22 goes on without a new destination.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 6));
  EXPECT_LT(glm::distance(agent->position(), glm::vec3(0, 0, 22)), 0.2f);
}

TEST_F(NavScene, AgentsNeverWalkThroughEachOther) {
  Build();
  // Two rows that swap sides, then all of them aim at one point.
  std::vector<NavMeshAgent*> agents;
  // Gives x of -3, -1, 1 and 3 with an agent at z -4 and another at z 4 in each column. Only z is
  // mirrored for the goals, so all four pairs meet head-on.
  for (int i = 0; i < 4; ++i) {
    agents.push_back(Agent({-3.0f + i * 2.0f, 0, -4}));
    agents.push_back(Agent({-3.0f + i * 2.0f, 0, 4}));
  }
  for (NavMeshAgent* a : agents) {
    const glm::vec3 p = a->transform().position();
    ASSERT_TRUE(a->SetDestination({p.x, 0, -p.z}));
  }
  float closest = 1e9f;
  auto measure = [&] {
    for (size_t i = 0; i < agents.size(); ++i) {
      for (size_t j = i + 1; j < agents.size(); ++j) {
        const glm::vec3 d = agents[i]->position() - agents[j]->position();
        // Measured on the ground plane, so a difference in height can't hide an overlap.
        closest = std::min(closest, glm::length(glm::vec2(d.x, d.z)));
      }
    }
  };
  // The condition is never true, so all 360 frames are measured. Waiting for the paths to end
  // would not do for the common goal below, since eight bodies can't share one point.
  RunUntil([&] { return false; }, 6, measure);
  for (NavMeshAgent* a : agents) a->SetDestination({0, 0, 0});
  RunUntil([&] { return false; }, 4, measure);
  const float touching = agents[0]->radius * 2.0f;
  EXPECT_GT(closest, touching * 0.95f) << "bodies may brush, never pass through";
  int crossedOver = 0;
  // The swap left the agents aiming for |z| 4, so being inside 3 shows that each has moved in
  // towards the centre.
  for (NavMeshAgent* a : agents) crossedOver += std::abs(a->position().z) < 3.0f ? 1 : 0;
  EXPECT_EQ(crossedOver, 8) << "all of them gathered round the common goal";
}

TEST_F(NavScene, UnreachableDestinationsLeaveTheAgentStanding) {
  Build();
  struct Case {
    const char* name;
    glm::vec3 goal;
  };
  const Case cases[] = {
      {"another island with no link", {0, 0, 44}},
      {"off every mesh", {40, 0, 0}},
      {"high in the air", {0, 12, 0}},
  };
  for (const Case& c : cases) {
    NavMeshAgent* agent = Agent({2, 0, 2}, c.name);
    // A valid walk comes first, so that the refused goal has a path to drop and a moving agent to
    // bring to rest.
    ASSERT_TRUE(agent->SetDestination({-2, 0, -2})) << c.name;
    h.StepSeconds(0.5);
    EXPECT_FALSE(agent->SetDestination(c.goal)) << c.name;
    EXPECT_FALSE(agent->hasPath()) << c.name;
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Invalid) << c.name;
    const glm::vec3 at = agent->position();
    h.StepSeconds(1.0);
    EXPECT_LT(glm::distance(agent->position(), at), 1.0f) << c.name << ": it only brakes";
    EXPECT_TRUE(agent->isOnNavMesh()) << c.name;
    // Every case starts its agent at the same spot. Taking this one out of play keeps it from
    // pushing the next one aside.
    agent->gameObject().SetActive(false);
  }
}

TEST_F(NavScene, OffTheMeshUntilAMeshIsBelowOrItIsWarpedOntoOne) {
  NavMeshAgent* early = Agent({1, 0.2f, 1}, "BeforeTheBuild");
  NavMeshAgent* floating = Agent({0, 10, 0}, "HighAbove");
  h.Step();
  EXPECT_FALSE(early->isOnNavMesh());
  EXPECT_FALSE(early->SetDestination({0, 0, 3}));
  Build();
  // The agent was enabled before there was a mesh, so it is a later frame that places it. The one
  // 10 units up is too far away and isn't pulled down.
  h.Step();
  EXPECT_TRUE(early->isOnNavMesh()) << "found the mesh built under it";
  EXPECT_NEAR(early->position().y, 0.0f, 0.15f);
  EXPECT_FALSE(floating->isOnNavMesh());
  EXPECT_FALSE(floating->SetDestination({0, 0, 3}));
  EXPECT_EQ(floating->transform().position(), glm::vec3(0, 10, 0)) << "left where it is";

  EXPECT_TRUE(floating->Warp({3, 0, 3}));
  EXPECT_TRUE(floating->isOnNavMesh());
  // A failed warp still moves the object: it returns false and leaves the agent off the mesh, but
  // at the requested point.
  EXPECT_FALSE(floating->Warp({30, 0, 0}));
  EXPECT_FALSE(floating->isOnNavMesh());
  EXPECT_EQ(floating->transform().position(), glm::vec3(30, 0, 0));
}

TEST_F(NavScene, MovingTheTransformByHandTeleportsTheAgent) {
  Build();
  NavMeshAgent* agent = Agent({0, 0, -4});
  ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
  h.StepSeconds(0.5);
  agent->transform().SetPosition({0, 0, 26});  // thrown onto platform B, say
  // The move is noticed on the next step. The agent is then placed on B, and the path to z 4 on A
  // is dropped because no link joins the two.
  h.Step();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_GT(agent->position().z, 25.0f);
  EXPECT_FALSE(agent->hasPath()) << "its old goal is on another island now";
  ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
  EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 5));
  EXPECT_LT(glm::distance(agent->position(), glm::vec3(0, 0, 20)), 0.2f);
}

TEST_F(NavScene, AgentsCarryOnOverARebuiltMesh) {
  Build();
  NavMeshAgent* agent = Agent({0, 0, -4});
  ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
  h.StepSeconds(0.5);
  // Built again in the middle of the walk. The destination has to survive the change of mesh, as
  // it is not set again.
  Build();
  EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 5));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(glm::distance(agent->position(), glm::vec3(0, 0, 4)), 0.2f);
}

TEST_F(NavScene, AnInstantiatedCopyWalksOnItsOwn) {
  Build();
  NavMeshAgent* original = Agent({-3, 0, 0});
  original->speed = 2.0f;
  ASSERT_TRUE(original->SetDestination({-3, 0, 5}));
  h.Step();
  GameObject* copyObject = h.scene().Instantiate(original->gameObject());
  // The copy starts out where the original stands, so it is moved to its own side before it gets a
  // destination. Settings such as speed come along with it, the walk does not.
  copyObject->transform().SetPosition({3, 0, 0});
  NavMeshAgent* copy = copyObject->GetComponent<NavMeshAgent>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->speed, 2.0f);
  EXPECT_FALSE(copy->hasPath()) << "the copy does not inherit the original's walk";
  ASSERT_TRUE(copy->SetDestination({3, 0, -5}));
  ASSERT_TRUE(RunUntil([&] { return !original->hasPath() && !copy->hasPath(); }, 6));
  EXPECT_LT(glm::distance(original->position(), glm::vec3(-3, 0, 5)), 0.2f);
  EXPECT_LT(glm::distance(copy->position(), glm::vec3(3, 0, -5)), 0.2f);
}

}  // namespace
}  // namespace sky
