// NavMeshSurface::StartBuild: the mesh builds on a worker while the scene goes on. Whatever the
// scene reads afterwards (the mesh, agents enabled meanwhile, the build's errors) must be what a
// build in place would have given, and a surface destroyed mid-build must not be written to.

#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// Platforms at z 0 and z 22, 12 x 14 with their tops at y = 0, under one level.
class BuildInBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    level = h.Create("Level");
    for (float z : {0.0f, 22.0f}) {
      GameObject* p = h.Create("Platform", level);
      p->transform().SetPosition({0, -0.5f, z});
      p->AddComponent<testing::BoxSource>();
    }
    surface = level->AddComponent<NavMeshSurface>();
  }

  NavMeshAgent* Agent(const glm::vec3& at) {
    GameObject* go = h.Create("Agent");
    go->transform().SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }

  testing::SceneHarness h;
  GameObject* level = nullptr;
  NavMeshSurface* surface = nullptr;
};

TEST_F(BuildInBackground, GivesTheMeshAndPlacementsOfABuildInPlace) {
  const glm::vec3 spots[] = {{1, 0, 1}, {-4, 0, 23}, {0, 0, 11}};  // the last one is over air
  ASSERT_TRUE(surface->Build());
  const int polygons = surface->navMesh().polygonCount();
  const int islands = surface->navMesh().islandCount();
  std::vector<bool> onMesh;
  std::vector<glm::vec3> placed;
  for (const glm::vec3& at : spots) {
    NavMeshAgent* agent = Agent(at);
    onMesh.push_back(agent->isOnNavMesh());
    placed.push_back(agent->position());
    Destroy(&agent->gameObject());
  }
  h.Step();

  surface->StartBuild();
  // Enabled while the build may still run: each is placed before anything reads it.
  std::vector<NavMeshAgent*> agents;
  for (const glm::vec3& at : spots) agents.push_back(Agent(at));
  for (size_t i = 0; i < agents.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(agents[i]->isOnNavMesh(), onMesh[i]);
    EXPECT_EQ(agents[i]->position(), placed[i]);
  }
  EXPECT_EQ(surface->navMesh().polygonCount(), polygons);
  EXPECT_EQ(surface->navMesh().islandCount(), islands);
  EXPECT_FALSE(surface->building());

  // One enabled and disabled mid-build never stood on the mesh; enabled again, it does.
  surface->StartBuild();
  NavMeshAgent* brief = Agent({2, 0, 2});
  brief->SetEnabled(false);
  EXPECT_FALSE(brief->isOnNavMesh());
  brief->SetEnabled(true);
  EXPECT_TRUE(brief->isOnNavMesh());
  EXPECT_TRUE(brief->SetDestination({-3, 0, -3}));
  h.Step(30);
  EXPECT_TRUE(agents[0]->isOnNavMesh()) << "the agents placed late still walk";
}

TEST_F(BuildInBackground, ErrorsAreLoggedOnceTheBuildIsWaitedFor) {
  LogCapture log;
  surface->walkableLayerMask = 0;
  surface->StartBuild();
  EXPECT_FALSE(surface->built());
  EXPECT_EQ(log.Count(LogLevel::Error, "nav mesh of 'Level': nothing walkable"), 1);
  EXPECT_EQ(surface->crowd(), nullptr);
  NavMeshAgent* agent = Agent({1, 0, 1});
  h.Step();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reading again logs nothing more";
}

TEST_F(BuildInBackground, SurfaceDestroyedMidBuildWaitsForIt) {
  surface->StartBuild();
  Destroy(level);
  h.Step();  // the build wrote into the surface's mesh: it must finish before that goes
  EXPECT_EQ(h.scene().Find("Level"), nullptr);
}

}  // namespace
}  // namespace sky
