// The walk route over a hook platform and a hanging-rig platform on a real nav mesh: the player
// walks onto the platform, swings from hook to hook over the links the spawner wired, and after
// the last one walks on to the next platform, where that platform's things come alive. Every
// swing is started by a touch on the hook, as a player starts it.

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformWorld.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"
#include "game/rope/RopeWrapper.h"

namespace game::testing {
namespace {

class HookRouteTest : public PlatformWorld {
 protected:
  HookRouteTest() {
    sky::RegisterPhysicsComponents();
    LoadTemplates({
        {"TestHook", R"({"name": "Hook", "components": [{"type": "Hook",
          "lookTarget": "Look", "offMeshLink": "Link", "ropeWrapper": "Band", "tip": "Tip"},
          {"type": "Collider", "size": [1, 1, 1], "touchable": true}],
          "children": [{"name": "Look"}, {"name": "Link", "components": [{"type": "OffMeshLink"}]},
            {"name": "Tip", "active": false},
            {"name": "Band", "position": [0, 2.4, 0], "scale": [1, 1, 0],
             "components": [{"type": "RopeWrapper",
              "limit": 1, "speed": 0.125}], "children": [{"name": "Strip"}]}]})"},
        {"TestHostage", R"({"name": "Hostage", "components": [{"type": "Hostage"}]})"},
        {"TestRig", R"({"name": "Rig", "components": [{"type": "HangingTurbo", "hook": "RigHook",
            "hostages": ["TestHostage"], "stands": ["Stand"], "spawnPositions": ["Spawn"]}],
          "children": [{"name": "Stand"}, {"name": "Spawn", "position": [3, 4, 0]},
            {"name": "RigHook", "position": [0, 3, 0], "components": [{"type": "Hook",
              "offMeshLink": "RigHook/Link", "ropeWrapper": "RigHook/Band", "tip": "RigHook/Tip"},
              {"type": "Collider", "size": [1, 1, 1], "touchable": true}],
            "children": [{"name": "Link", "components": [{"type": "OffMeshLink"}]},
              {"name": "Tip", "active": false},
              {"name": "Band", "scale": [1, 1, 0], "components": [{"type": "RopeWrapper",
                "limit": 1, "speed": 0.125}], "children": [{"name": "Strip"}]}]}]})"},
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
    // A fixed eye high behind the route: every hook is in view.
    MakeTouchEye({0.0f, 14.0f, -40.0f}, {0.0f, 3.0f, 15.0f});
  }

  // A finger on the hook until its band is complete (or `frames` have passed), then lifted.
  void Rope(Hook* hook, int frames = 60) {
    const glm::vec2 finger = ScreenOf(hook->transform().position());
    h.TouchDown(finger);
    for (int i = 0; i < frames && !hook->ropeWrapper->wrapped; ++i) {
      h.Step();
      h.TouchMove(finger);
    }
    h.TouchUp(finger);
    h.Step();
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
    route.spawner->itemSpawnData = {ItemSpawnData{{{item, count}}}};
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

  // A touched hook, released once fully wrapped: the player swings to it with the rope out,
  // lands in reach of it, and the rope comes in.
  void RideTo(Hook* hook) {
    ASSERT_TRUE(hook->controllable);
    EXPECT_TRUE(hook->tip->activeSelf()) << "the current hook shows its hint";
    Rope(hook);
    ASSERT_TRUE(hook->ropeWrapper->wrapped);
    EXPECT_TRUE(player->IsSwinging());
    EXPECT_TRUE(player->RopeOut()) << "the rope stays out during the swing";
    EXPECT_FALSE(hook->tip->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !player->Moving(); }, 10)) << "never landed on the hook";
    EXPECT_LT(glm::distance(player->transform().position(), hook->transform().position()), 1.5f);
    EXPECT_FALSE(player->RopeOut());
  }

  // The player's positions on every frame of the swing that a wrapped release starts, up to
  // and including the landing frame.
  std::vector<glm::vec3> RecordSwing(Hook* hook) {
    Rope(hook);
    std::vector<glm::vec3> path;
    bool was = false;
    for (int i = 0; i < 600 && player->Moving(); ++i) {
      h.Step();
      const bool now = player->InSwing();
      if (now || was) path.push_back(player->transform().position());
      if (was && !now) break;
      was = now;
    }
    return path;
  }

  // After the last hook: on to the next platform, its things live, the ridden hooks dead.
  void ExpectOnNext(const std::vector<Hook*>& ridden) {
    ASSERT_TRUE(RunUntil([&] { return !onNext->switches.empty(); }, 15))
        << "never reached the platform after the hooks";
    EXPECT_LT(glm::distance(player->transform().position(), next.playerTarget->position()), 1.5f);
    EXPECT_FALSE(player->IsSwinging());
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

TEST_F(HookRouteTest, EachSwingRidesTheRopeOnAnArcAndLandsBelowTheHookThenHopsOn) {
  BuildRoute(PlatformType::Hook, "TestHook", 2);
  ArriveOnRoute();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "from the rim" : "from the first hook");
    Hook* hook = route.spawner->GetItemByIndex(i)->gameObject().GetComponent<Hook>();
    const glm::vec3 pivot = hook->ropeWrapper->transform().position();
    const glm::vec3 landing = hook->transform().position();
    const std::vector<glm::vec3> path = RecordSwing(hook);
    ASSERT_GT(path.size(), 20u) << "a swing, not a jump";
    EXPECT_TRUE(player->RopeOut()) << "the rope holds the player until it lands";
    EXPECT_EQ(player->ropeTarget.get(), &hook->ropeWrapper->transform());
    const glm::vec3 takeOff = path.front();
    // On the rope: never farther from the hook than at take-off, reeled in a little each frame,
    // down to the hang length at the landing.
    float rope = glm::distance(takeOff, pivot);
    float deepest = 0.0f;  // below the straight line from take-off to landing
    const float across = glm::length(glm::vec2(landing.x - takeOff.x, landing.z - takeOff.z));
    for (const glm::vec3& p : path) {
      const float now = glm::distance(p, pivot);
      EXPECT_LE(now, rope + 1e-3f);
      rope = now;
      const float gone = glm::length(glm::vec2(p.x - takeOff.x, p.z - takeOff.z));
      const float line = glm::mix(takeOff.y, landing.y, glm::clamp(gone / across, 0.0f, 1.0f));
      deepest = std::max(deepest, line - p.y);
      // Over the island (its rim at z 7) the feet stay on or above the floor.
      if (p.z < 7.0f) {
        EXPECT_GT(p.y, -0.05f) << "through the island at z " << p.z;
      }
    }
    EXPECT_GT(deepest, 0.75f) << "the path dips as a pendulum does";
    EXPECT_NEAR(glm::distance(path.back(), landing), 0.0f, 0.01f);
    EXPECT_NEAR(rope, glm::distance(landing, pivot), 0.01f);
    h.Step();
    EXPECT_FALSE(player->Moving()) << "landed";
    EXPECT_FALSE(player->RopeOut()) << "the rope comes in on landing";
    EXPECT_FALSE(player->agent->isOnOffMeshLink()) << "the agent holds the hook's link end";
  }
  // Off the last hook: a hop over the link (rising over the straight line) onto the next island.
  std::vector<glm::vec3> drop;
  for (int i = 0; i < 900 && !player->agent->isOnNavMesh(); ++i) {
    h.Step();
    if (player->agent->isOnOffMeshLink()) drop.push_back(player->transform().position());
  }
  ASSERT_TRUE(player->agent->isOnNavMesh()) << "the agent walks the next island's mesh again";
  ASSERT_GT(drop.size(), 10u);
  float highest = 0.0f;
  for (const glm::vec3& p : drop) {
    const float t = glm::clamp(
        glm::distance(p, drop.front()) / glm::distance(drop.back(), drop.front()), 0.0f, 1.0f);
    highest = std::max(highest, p.y - glm::mix(drop.front().y, drop.back().y, t));
  }
  EXPECT_GT(highest, 0.5f) << "a hop, not a glide";
  ASSERT_TRUE(RunUntil([&] { return !onNext->switches.empty(); }, 15));
}

// The game's end stops the player where it stands; a swing under way still lands (the agent
// waits on the link for it) and no walk follows.
TEST_F(HookRouteTest, AStopMidSwingLetsTheRideLandAndWalksNoFurther) {
  BuildRoute(PlatformType::Hook, "TestHook", 2);
  ArriveOnRoute();
  Hook* hook = route.spawner->GetItemByIndex(0)->gameObject().GetComponent<Hook>();
  Rope(hook);
  ASSERT_TRUE(RunUntil([&] { return player->InSwing(); }, 10)) << "never took off";
  const size_t switched = onRoute->switches.size();
  player->Stop();
  EXPECT_EQ(player->Phase(), PlayerPhase::Coasting);
  EXPECT_FALSE(player->Moving());
  EXPECT_TRUE(player->InSwing()) << "the ride plays out";
  player->Stop();
  EXPECT_EQ(player->Phase(), PlayerPhase::Coasting);
  ASSERT_TRUE(RunUntil([&] { return !player->InSwing(); }, 10)) << "never landed";
  EXPECT_EQ(player->Phase(), PlayerPhase::Standing);
  h.StepSeconds(0.5);
  EXPECT_EQ(player->Phase(), PlayerPhase::Standing);
  EXPECT_EQ(onRoute->switches.size(), switched) << "no arrival at the hook";
}

TEST_F(HookRouteTest, ALetGoBeforeTheBandIsCompleteDropsTheRopeAndThePlayerStays) {
  BuildRoute(PlatformType::Hook, "TestHook", 2);
  ArriveOnRoute();
  Hook* first = route.spawner->GetItemByIndex(0)->gameObject().GetComponent<Hook>();
  Hook* second = route.spawner->GetItemByIndex(1)->gameObject().GetComponent<Hook>();

  // The band takes eight frames: lifted on the seventh.
  Rope(first, 6);
  EXPECT_FALSE(first->ropeWrapper->wrapped);
  EXPECT_FALSE(player->RopeOut()) << "the rope is pulled back";
  EXPECT_FALSE(player->Moving());
  for (int i = 0; i < 60; ++i) {
    h.Step();
    ASSERT_FALSE(player->InSwing()) << "no swing on a band left incomplete";
  }
  EXPECT_FALSE(player->IsSwinging());
  EXPECT_LT(player->transform().position().y, 0.5f) << "still on the ground";
  EXPECT_TRUE(first->controllable) << "it can be roped again";
  Rope(second);  // not yet the current hook: nothing happens
  EXPECT_FALSE(second->ropeWrapper->wrapped);
  EXPECT_FALSE(player->Moving());
  RideTo(first);
}

TEST_F(HookRouteTest, AHookRouteWithoutHooksIsWalkedLikeAnOrdinaryPlatform) {
  sky::LogCapture log;
  BuildRoute(PlatformType::Hook, "TestHook", 0);
  route.link->endTransform = next.entry;  // as the level assembly leaves it
  ArriveOnRoute();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "no hook to swing on"), 1);
  ExpectOnNext({});
}

TEST_F(HookRouteTest, TheSavedHostagesRigHookLeadsOnToTheNextPlatform) {
  BuildRoute(PlatformType::HostageHanging, "TestRig", 1);
  ArriveOnRoute();
  const HangingTurbo* rig = route.platform->gameObject().GetComponentInChildren<HangingTurbo>();
  ASSERT_TRUE(rig && rig->hook);
  Hook* hook = rig->hook->GetComponent<Hook>();
  EXPECT_FALSE(hook->controllable) << "the hook waits for the hostage";
  Rope(hook);
  EXPECT_FALSE(player->Moving()) << "roped before its hostage is saved, it does nothing";
  hook->ChangeControllable(true);  // the hostage is saved
  RideTo(hook);
  ExpectOnNext({hook});
}

}  // namespace
}  // namespace game::testing
