// What NavMeshSurface::Build collects from the level: static solid colliders on the collected
// layers, with modifiers; triggers, moving bodies and agents stay out.

#include <gtest/gtest.h>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// A level object with a floor whose top lies at y = 0 (centre -0.5, 1 thick). SetUp does not
// build: a test first adds its colliders and sets masks, then calls Build itself, and must call it
// again after a later change.
class SurfaceFromColliders : public ::testing::Test {
 protected:
  void SetUp() override {
    level = h.Create("Level");
    Box("Platform", {0, -0.5f, 0}, {12, 1, 14});
    surface = level->AddComponent<NavMeshSurface>();
  }

  // Adds a box collider on its own child of the level. The collider is returned so that a test can
  // change its shape, layer or object before the build reads them.
  Collider* Box(const char* name, const glm::vec3& centre, const glm::vec3& size) {
    GameObject* go = h.Create(name, level);
    go->transform().SetPosition(centre);
    Collider* c = go->AddComponent<Collider>();
    c->shape = ColliderShape::Box;
    c->size = size;
    return c;
  }

  // Whether an agent could stand at `p` (the floor there is walkable and not carved out).
  bool Standable(const glm::vec3& p) const {
    // The search is kept narrow sideways so that floor beside an obstacle cannot answer for the
    // spot under it. The height check then rejects a surface that is within reach but not at the
    // level asked about.
    const NavPoint point = surface->navMesh().FindNearest(p, {0.05f, 0.5f, 0.05f});
    return point && std::abs(point.position.y - p.y) < 0.2f;
  }

  testing::SceneHarness h;
  GameObject* level = nullptr;
  NavMeshSurface* surface = nullptr;
};

TEST_F(SurfaceFromColliders, SolidStaticCollidersShapeTheMesh) {
  Box("Crate", {3, 0.75f, 3}, {2, 1.5f, 2});
  Collider* pillar = Box("Pillar", {-3, 1, 3}, {1, 1, 1});
  pillar->shape = ColliderShape::Capsule;
  pillar->radius = 0.5f;
  pillar->height = 2.0f;
  Collider* ball = Box("Ball", {-3, 0.5f, -3}, {1, 1, 1});
  ball->shape = ColliderShape::Sphere;
  ball->radius = 0.5f;
  // The offset lifts the sphere's centre to y 0.6, so it spans 0.1 to 1.1: it hangs just above the
  // floor and still has to block it.
  ball->center = {0, 0.1f, 0};
  // Turned a quarter and stretched along its own z: the wall runs from x 1 to x 5.
  Collider* wall = Box("Wall", {3, 1, -3}, {0.5f, 2, 1});
  wall->transform().SetEulerAngles({0, 90, 0});
  wall->transform().SetLocalScale({1, 1, 4});
  ASSERT_TRUE(surface->Build());

  EXPECT_TRUE(Standable({0, 0, 0}));
  EXPECT_FALSE(Standable({3, 0, 3})) << "under the crate";
  EXPECT_FALSE(Standable({-3, 0, 3})) << "under the capsule";
  EXPECT_FALSE(Standable({-3, 0, -3})) << "under the sphere";
  // This spot is covered only if both turn and scale are applied: turned but not stretched, the
  // wall would end at x 3.5.
  EXPECT_FALSE(Standable({4.5f, 0, -3})) << "the turned, stretched wall reaches x 5";
  // The rim is at z 7, so this point is on the platform but just 0.1 from its edge.
  EXPECT_FALSE(Standable({0, 0, 6.9f})) << "the rim is eroded by the agent radius";
  EXPECT_EQ(surface->navMesh().islandCount(), 1);
  EXPECT_GT(surface->lastBuildMilliseconds(), 0.0f);
}

TEST_F(SurfaceFromColliders, TriggersMovingBodiesAgentsAndIgnoredObjectsLeaveNoMark) {
  // The trigger fills the space over the whole platform up to y 3, so if it were collected, all
  // the spots checked below would fail.
  Box("Trigger", {0, 1.5f, 0}, {12, 3, 14})->isTrigger = true;
  Collider* body = Box("Barrel", {3, 0.5f, 3}, {1, 1, 1});
  body->gameObject().AddComponent<RigidBody>();
  Collider* kinematic = Box("Lift", {-3, 0.5f, 3}, {1, 1, 1});
  kinematic->gameObject().AddComponent<RigidBody>()->isKinematic = true;
  Collider* player = Box("Player", {3, 1, -3}, {0.8f, 2, 0.8f});
  player->gameObject().AddComponent<NavMeshAgent>();
  Collider* prop = Box("Prop", {-3, 0.5f, -3}, {1, 1, 1});
  prop->gameObject().AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
  Collider* hidden = Box("Hidden", {0, 0.5f, -5}, {1, 1, 1});
  hidden->gameObject().SetActive(false);
  Collider* off = Box("Disabled", {0, 0.5f, 5}, {1, 1, 1});
  off->SetEnabled(false);
  ASSERT_TRUE(surface->Build());
  // One spot for each object above, so a failure tells by its coordinates which one was wrongly
  // collected.
  for (const glm::vec3& p :
       {glm::vec3(0, 0, 0), glm::vec3(3, 0, 3), glm::vec3(-3, 0, 3), glm::vec3(3, 0, -3),
        glm::vec3(-3, 0, -3), glm::vec3(0, 0, -5), glm::vec3(0, 0, 5)}) {
    EXPECT_TRUE(Standable(p)) << p.x << ", " << p.z;
  }
}

TEST_F(SurfaceFromColliders, LayersChooseWhatIsCollectedAndWhatIsWalkable) {
  const int kDecor = 5, kRock = 6;
  Collider* decor = Box("Decor", {3, 0.5f, 3}, {1, 1, 1});
  decor->gameObject().layer = kDecor;
  Collider* rock = Box("RockPlatform", {0, -0.5f, 22}, {12, 1, 14});
  rock->gameObject().layer = kRock;
  // A stage big enough to walk on top of.
  GameObject* stage = &Box("Stage", {-2, 0.5f, -3}, {4, 1, 4})->gameObject();
  NavMeshModifier* modifier = stage->AddComponent<NavMeshModifier>();
  // The two masks act in turn: the first decides whether a collider is collected at all, the
  // second whether its top may be walked on. Clearing bit 5 removes the decor; clearing bit 6
  // keeps the rock as a blocker.
  surface->layerMask = ~(1u << kDecor);
  surface->walkableLayerMask = ~(1u << kRock);
  ASSERT_TRUE(surface->Build());
  EXPECT_TRUE(Standable({-2, 1, -3})) << "without its modifier the stage's top is walkable";
  // The mesh keeps its first result until the next Build, so the flag takes effect through the
  // rebuild below.
  modifier->notWalkable = true;
  ASSERT_TRUE(surface->Build());
  EXPECT_TRUE(Standable({3, 0, 3})) << "decor is not collected";
  EXPECT_FALSE(surface->navMesh().FindNearest({0, 0, 22})) << "rock only blocks";
  EXPECT_FALSE(Standable({-2, 1, -3})) << "the stage is not walkable";
  EXPECT_FALSE(Standable({-2, 0, -3})) << "and it still blocks the floor under it";
}

TEST_F(SurfaceFromColliders, NothingWalkableLeavesAnEmptySurfaceThatAgentsStayOffOf) {
  // The platform is still collected, but with no walkable layer it can only block.
  surface->walkableLayerMask = 0;
  EXPECT_FALSE(surface->Build());
  EXPECT_FALSE(surface->built());
  GameObject* go = h.Create("Walker");
  NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
  h.Step();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
}

}  // namespace
}  // namespace sky
