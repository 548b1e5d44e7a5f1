// The walk route over a hook platform and a hanging-rig platform on a real nav mesh: the player
// walks onto the platform, swings from hook to hook over the links the spawner wired, and after
// the last one walks on to the next platform, where that platform's things come alive.

#include <functional>

#include <gtest/gtest.h>

#include "PlatformWorld.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/encounters/HangingTurbo.h"
#include "game/encounters/Hook.h"

namespace game::testing {
namespace {

class HookRouteTest : public PlatformWorld {
 protected:
  HookRouteTest() {
    sky::RegisterPhysicsComponents();
    LoadTemplates({
        {"TestHook", R"({"name": "Hook", "components": [{"type": "Hook",
          "lookTarget": "Look", "offMeshLink": "Link"}],
          "children": [{"name": "Look"}, {"name": "Link", "components": [{"type": "OffMeshLink"}]}]})"},
        {"TestRig", R"({"name": "Rig", "components": [{"type": "HangingTurbo", "hook": "RigHook"}],
          "children": [{"name": "RigHook", "position": [0, 3, 0],
            "components": [{"type": "Hook", "offMeshLink": "RigHook/Link"}],
            "children": [{"name": "Link", "components": [{"type": "OffMeshLink"}]}]}]})"},
    });
    ground = h.Create("Ground");
    surface = ground->AddComponent<sky::NavMeshSurface>();
    // The shipped player's walking settings.
    sky::NavMeshAgent* agent = player->gameObject().AddComponent<sky::NavMeshAgent>();
    agent->speed = 6.5f;
    agent->acceleration = 30.0f;
    agent->stoppingDistance = 0.1f;
    agent->radius = 0.35f;
    agent->avoidance = false;
    player->transform().SetPosition({0, 0, -33});
  }

  // Start platform, the route platform with `count` items of `item` in the air beyond its far
  // rim (alternating sides), and the platform after it; links as the level assembly leaves them.
  void BuildRoute(PlatformType type, const char* item, int count) {
    start = MakeFloor("Start", {0, 0, -30}, PlatformType::Normal);
    route = MakeFloor("Route", {0, 0, 0}, type);
    next = MakeFloor("Next", {0, 0, 40}, PlatformType::Normal);
    Chain(start, route);
    Chain(route, next);
    start.link->endTransform = route.entry;
    for (int i = 0; i < count; ++i) {
      sky::Transform* point = &h.Create("HookPoint", &route.platform->gameObject())->transform();
      point->SetLocalPosition({i % 2 == 0 ? -1.5f : 1.5f, 3.0f, 10.0f + 6.0f * i});
      route.spawner->itemSpawnPos.emplace_back(point);
    }
    route.spawner->itemSpawnDatas = {ItemSpawnDatas{{{item, count}}}};
    onStart = MakeSwitchable(start.platform);
    onRoute = MakeSwitchable(route.platform);
    onNext = MakeSwitchable(next.platform);
    h.Step();  // platforms start, the spawner hangs and links the hooks
    ASSERT_TRUE(surface->Build());
  }

  // A 12 x 14 platform whose top is at y = 0, its outgoing link near the far rim.
  PlatformParts MakeFloor(const std::string& name, glm::vec3 at, PlatformType type) {
    PlatformParts p = MakePlatform(name, at, type, true);
    p.platform->transform().SetParent(&ground->transform());
    sky::Collider* floor = p.platform->gameObject().AddComponent<sky::Collider>();
    floor->size = {12.0f, 1.0f, 14.0f};
    floor->center = {0.0f, -0.5f, 0.0f};
    return p;
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h.Step();
      if (done()) return true;
    }
    return false;
  }

  // Walks from the start platform onto the route platform.
  void ArriveOnRoute() {
    start.platform->SetPlayerData();
    ASSERT_TRUE(RunUntil([&] { return !onStart->switches.empty(); }, 5)) << "never at the start";
    start.platform->CheckPersonLeft();
    ASSERT_TRUE(RunUntil([&] { return !onRoute->switches.empty(); }, 15)) << "never on the route";
  }

  // A released, fully wrapped hook: the player swings to it with the rope out, lands in reach
  // of it, and the rope comes in.
  void RideTo(Hook* hook) {
    ASSERT_TRUE(hook->controllable);
    player->SetTargets(&hook->transform(), &hook->transform());
    player->ThrowRope();
    player->MoveToTarget(&hook->transform(), true);
    ASSERT_TRUE(RunUntil([&] { return !player->move; }, 10)) << "never landed on the hook";
    EXPECT_LT(glm::distance(player->transform().position(), hook->transform().position()), 1.5f);
    EXPECT_FALSE(player->throwRope);
  }

  // After the last hook: on to the next platform, its things live, the ridden hooks dead.
  void ExpectOnNext(const std::vector<Hook*>& ridden) {
    ASSERT_TRUE(RunUntil([&] { return !onNext->switches.empty(); }, 15))
        << "never reached the platform after the hooks";
    EXPECT_LT(glm::distance(player->transform().position(), next.playerTarget->position()), 1.5f);
    EXPECT_FALSE(player->isSwinging);
    for (const Hook* hook : ridden) EXPECT_FALSE(hook->controllable) << "no swing back";
  }

  sky::GameObject* ground = nullptr;
  sky::NavMeshSurface* surface = nullptr;
  PlatformParts start, route, next;
  Switchable* onStart = nullptr;
  Switchable* onRoute = nullptr;
  Switchable* onNext = nullptr;
};

TEST_F(HookRouteTest, ThePlayerSwingsOverEveryHookAndWalksOnToTheNextPlatform) {
  BuildRoute(PlatformType::Hook, "TestHook", 3);
  ArriveOnRoute();
  std::vector<Hook*> hooks;
  for (int i = 0; i < 3; ++i)
    hooks.push_back(route.spawner->GetItemByIndex(i)->gameObject().GetComponent<Hook>());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    RideTo(hooks[i]);
    EXPECT_FALSE(hooks[i]->controllable);
  }
  ExpectOnNext(hooks);
}

TEST_F(HookRouteTest, TheSavedHostagesRigHookLeadsOnToTheNextPlatform) {
  BuildRoute(PlatformType::HostageHanging, "TestRig", 1);
  ArriveOnRoute();
  const HangingTurbo* rig = route.platform->gameObject().GetComponentInChildren<HangingTurbo>();
  ASSERT_TRUE(rig && rig->hook);
  Hook* hook = rig->hook->GetComponent<Hook>();
  EXPECT_FALSE(hook->controllable) << "the hook waits for the hostage";
  hook->ChangeControllable(true);  // the hostage is saved
  RideTo(hook);
  ExpectOnNext({hook});
}

}  // namespace
}  // namespace game::testing
