// Filling a platform before its first frame: enemies and items on unused spawn points, hooks
// chained into the walk route, the hanging rig's hook, the hostage, and the boss item cycle.

#include <gtest/gtest.h>

#include "PlatformWorld.h"
#include "engine/time/Random.h"
#include "game/boss/BossController.h"
#include "game/boss/BossItem.h"
#include "game/rescue/Hook.h"

namespace game::testing {
namespace {

// Lets a spawner fill a platform during its first frame, then inspects the objects, links and
// camera group that result. Spawn data and points must be set before that frame, and the data
// names the templates listed here. Spawned objects are found by name prefix among the platform's
// direct children. The hook templates carry their own off-mesh links, so the route can be followed
// from the platform through each hook to the next platform. The boss tests continue from the
// filled platform and step through the timed cycle of minions and items.
const std::vector<std::pair<std::string, std::string>> kTemplates = {
    {"TestGoon", R"({"objects": [{"name": "Goon"}]})"},
    {"TestBrute", R"({"objects": [{"name": "Brute"}]})"},
    {"TestCrate", R"({"objects": [{"name": "Crate"}]})"},
    {"TestPole", R"({"objects": [{"name": "Pole"}]})"},
    {"TestPuff", R"({"objects": [{"name": "Puff"}]})"},
    {"TestHook", R"({"name": "Hook", "components": [{"type": "Hook",
        "lookTarget": "Look", "mesh": "Mesh", "offMeshLink": "Link", "tip": "Tip"}],
      "children": [{"name": "Look"}, {"name": "Mesh"}, {"name": "Tip", "active": false},
        {"name": "Link", "components": [{"type": "OffMeshLink"}]}]})"},
    {"TestRig", R"({"name": "Rig", "components": [{"type": "HangingTurbo", "hook": "RigHook"}],
      "children": [{"name": "RigHook", "components": [{"type": "Hook", "offMeshLink": "RigHook/Link"}],
        "children": [{"name": "Link", "components": [{"type": "OffMeshLink"}]}]}]})"},
    {"TestBoss", R"({"name": "Boss", "components": [{"type": "BossController", "head": "Head"}],
      "children": [{"name": "Head"}]})"},
    {"TestRock", R"({"objects": [{"name": "Rock", "components": [{"type": "BossItem"}]}]})"},
};

class SpawnerTest : public PlatformWorld {
 protected:
  SpawnerTest() { LoadTemplates(kTemplates); }

  // A platform whose spawner has `enemyPoints` enemy and `itemPoints` item positions, at local
  // x = -(n/2) .. in steps of 2 so that both sides of the platform are used.
  PlatformParts MakeFilled(PlatformType type, int enemyPoints, int itemPoints) {
    // The last argument asks for a spawner; without it p.spawner stays null and the loops below
    // would dereference it.
    PlatformParts p = MakePlatform("Platform", {0, 0, 0}, type, true);
    for (int i = 0; i < enemyPoints; ++i) p.spawner->enemySpawnPos.emplace_back(Point(p, "E", i));
    for (int i = 0; i < itemPoints; ++i) p.spawner->itemSpawnPos.emplace_back(Point(p, "I", i));
    return p;
  }

  // Indices 0, 1 and 2 give local (-2, 0, 1), (0, 0, 2) and (2, 0, 3) whatever the number of
  // points. Points of one kind are all distinct, but E0, I0 and H0 share a position.
  sky::Transform* Point(PlatformParts& p, const char* kind, int i) {
    sky::Transform* t =
        &h.Create(std::string(kind) + std::to_string(i), &p.platform->gameObject())->transform();
    t->SetLocalPosition({2.0f * i - 2.0f, 0.0f, 1.0f + i});
    return t;
  }

  // Keeps child order, which the tests on numbering rely on. A prefix must not match the
  // platform's own children: "Enemy" skips the points E0 and E1, while "E" would return them too.
  std::vector<sky::GameObject*> Spawned(const PlatformParts& p, const std::string& prefix) const {
    std::vector<sky::GameObject*> out;
    for (sky::Transform* c : p.platform->transform().children()) {
      if (c->gameObject().name.rfind(prefix, 0) == 0) out.push_back(&c->gameObject());
    }
    return out;
  }

  // Puts all types in a single entry, entry 0. The boss fixture needs a second entry and builds
  // its lists by hand.
  static std::vector<EnemySpawnData> Enemies(std::vector<EnemyTypeData> types) {
    return {EnemySpawnData{std::move(types)}};
  }
  static std::vector<ItemSpawnData> Items(std::vector<ItemTypeData> types) {
    return {ItemSpawnData{std::move(types)}};
  }
};

TEST_F(SpawnerTest, EnemiesTakeDistinctPointsFaceBackAndAreNumberedPerType) {
  PlatformParts p = MakeFilled(PlatformType::Normal, 4, 0);
  // Copied before the step, because used points are removed from the spawner's own list.
  const std::vector<sky::Ref<sky::Transform>> points = p.spawner->enemySpawnPos;
  p.spawner->enemySpawnData = Enemies({{"TestGoon", 2}, {"TestBrute", 1}});
  h.Step();

  std::vector<std::string> names;
  std::vector<glm::vec3> at;
  for (sky::GameObject* e : Spawned(p, "Enemy")) {
    names.push_back(e->name);
    at.push_back(e->transform().position());
    EXPECT_NEAR(e->transform().forward().z, -1.0f, 1e-5f) << "turned to face back";
  }
  // Numbering starts again for each type, so the only Brute is Enemy0 as well; these names are not
  // unique on a platform.
  EXPECT_EQ(names, (std::vector<std::string>{"Enemy0", "Enemy1", "Enemy0"}));
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NE(at[0], at[1]);
  EXPECT_NE(at[1], at[2]);
  EXPECT_NE(at[0], at[2]);
  // Four points less three enemies.
  EXPECT_EQ(p.spawner->enemySpawnPos.size(), 1u) << "each used point leaves the list";
  for (const glm::vec3& a : at) {
    bool onAPoint = false;
    // Compared exactly: an enemy has to stand on a listed point, not merely near one.
    for (const auto& point : points) onAPoint |= point->position() == a;
    EXPECT_TRUE(onAPoint);
  }
}

// Two crates use two of the three item points. The one left over also shows that the hostage took
// its place from its own list.
TEST_F(SpawnerTest, ItemsAndTheHostageFillTheirOwnPoints) {
  PlatformParts p = MakeFilled(PlatformType::Hostage, 0, 3);
  p.spawner->itemSpawnData = Items({{"TestCrate", 2}});
  p.spawner->hostage = "TestPole";
  p.spawner->hostageSpawnPos = {Point(p, "H", 0), Point(p, "H", 1)};
  h.Step();
  EXPECT_EQ(Spawned(p, "Crate").size(), 2u);
  EXPECT_EQ(Spawned(p, "Pole").size(), 1u);
  EXPECT_EQ(p.spawner->itemSpawnPos.size(), 1u);
  EXPECT_EQ(p.spawner->GetItemsCount(), 0) << "only hooks are recorded";
}

// The missing template uses up one of the two points and the first Goon takes the other. The
// remaining two Goons find no point and are dropped, which leaves one enemy.
TEST_F(SpawnerTest, MissingTemplateOrTooFewPointsSkipsTheRestWithoutFailing) {
  PlatformParts p = MakeFilled(PlatformType::Normal, 2, 0);
  p.spawner->enemySpawnData = Enemies({{"NoSuchEnemy", 1}, {"TestGoon", 3}});
  h.Step();
  EXPECT_EQ(Spawned(p, "Enemy").size(), 1u) << "one point was used up by the missing template";
}

TEST_F(SpawnerTest, BossStandsOnTheFirstListedPoint) {
  // A random choice among three points would hit the first one a third of the time, so a single
  // seed could pass by luck; three in a row would be about 1 in 27.
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    sky::Random::InitState(seed);
    PlatformParts p = MakeFilled(PlatformType::Boss, 3, 6);
    // Read before the step, while the point is certain to be in the list.
    const glm::vec3 firstPoint = p.spawner->enemySpawnPos[0]->position();
    p.spawner->enemySpawnData = Enemies({{"TestBoss", 1}});
    h.Step();
    ASSERT_TRUE(p.spawner->enemy);
    EXPECT_EQ(p.spawner->enemy->position(), firstPoint);
    gameManager->gameState = GameState::Start;  // no item cycles from the earlier platforms
    p.platform->gameObject().SetActive(false);
  }
}

// Follows the route link by link: platform to hook 0, 0 to 1, 1 to 2, and hook 2 to the next
// platform's entry. One wrong end would break the walk at that place.
TEST_F(SpawnerTest, HooksChainFromThePlatformThroughEachOtherToTheNextPlatform) {
  PlatformParts p = MakeFilled(PlatformType::Hook, 0, 3);
  PlatformParts next = MakePlatform("Next", {0, 0, 40});
  Chain(p, next);
  p.spawner->itemSpawnData = Items({{"TestHook", 3}});
  const glm::vec3 firstPoint = p.spawner->itemSpawnPos[0]->position();
  h.Step();

  // Asserted before the loop, since an index past the end yields null and the loop dereferences
  // what it gets.
  ASSERT_EQ(p.spawner->GetItemsCount(), 3);
  Hook* hooks[3];
  for (int i = 0; i < 3; ++i) {
    hooks[i] = p.spawner->GetItemByIndex(i)->gameObject().GetComponent<Hook>();
    ASSERT_NE(hooks[i], nullptr);
  }
  EXPECT_EQ(hooks[0]->transform().position(), firstPoint) << "hooks take the points in order";
  EXPECT_EQ(p.link->endTransform.get(), &hooks[0]->offMeshLink->transform());
  EXPECT_EQ(hooks[0]->offMeshLink->endTransform.get(), &hooks[1]->offMeshLink->transform());
  EXPECT_EQ(hooks[1]->offMeshLink->endTransform.get(), &hooks[2]->offMeshLink->transform());
  // The last hook leads to the first child of the next platform's link object, the point where
  // incoming links end.
  EXPECT_EQ(hooks[2]->offMeshLink->endTransform.get(), next.entry);
  ASSERT_EQ(p.group->members.size(), 1u) << "only the first hook is framed at start-up";
  EXPECT_EQ(p.group->members[0].target.get(), hooks[0]->lookTarget.get());
  // Points at local x -2, 0, 2: only the positive side hangs mirrored.
  EXPECT_EQ(hooks[0]->mesh->localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(hooks[1]->mesh->localRotation(), glm::quat(1, 0, 0, 0)) << "x of exactly 0";
  EXPECT_NEAR(hooks[0]->mesh->forward().z, -1.0f, 1e-5f) << "the hook itself faces back";
  // Measured in the hook's own space: the hook already faces back, so a world direction would mix
  // its half turn with that of the mesh.
  EXPECT_NEAR((hooks[2]->mesh->localRotation() * glm::vec3(0, 0, 1)).z, -1.0f, 1e-5f)
      << "hooks[2] is turned";
  EXPECT_EQ(p.spawner->GetItemByIndex(3), nullptr);
}

// ReadyToHook gives control to hook 0 and each ChangeLookTarget moves it on by one. With three
// hooks, landings 1 and 2 reach hooks 1 and 2, and the third runs past the end and moves the
// player on.
TEST_F(SpawnerTest, EachLandingPassesControlAndCameraToTheNextHookAndThePastLastMovesOnAtOnce) {
  PlatformParts p = MakeFilled(PlatformType::Hook, 0, 3);
  PlatformParts next = MakePlatform("Next", {0, 0, 40});
  Chain(p, next);
  p.spawner->itemSpawnData = Items({{"TestHook", 3}});
  h.Step();
  Hook* hooks[3];
  for (int i = 0; i < 3; ++i)
    hooks[i] = p.spawner->GetItemByIndex(i)->gameObject().GetComponent<Hook>();
  // A hook is framed when its look target, not the hook object itself, is a member of the camera
  // group.
  auto framed = [&](const Hook* hook) { return p.group->FindMember(*hook->lookTarget) >= 0; };

  p.platform->ReadyToHook();
  EXPECT_TRUE(hooks[0]->controllable);
  EXPECT_TRUE(hooks[0]->tip->activeSelf());

  for (int landing = 1; landing <= 2; ++landing) {
    SCOPED_TRACE(landing);
    p.platform->ChangeLookTarget();
    // The hook just left must lose both control and framing, or two hooks would answer the player
    // at once.
    EXPECT_FALSE(hooks[landing - 1]->controllable);
    EXPECT_TRUE(hooks[landing]->controllable);
    EXPECT_FALSE(framed(hooks[landing - 1]));
    EXPECT_TRUE(framed(hooks[landing]));
  }
  // Added only now, so its record holds nothing but the switch made by the third landing.
  Switchable* thing = MakeSwitchable(p.platform);
  p.platform->ChangeLookTarget();  // third landing: index 3 > 2
  EXPECT_EQ(thing->switches, std::vector<bool>{false});
  // A single frame is enough here, whereas a platform cleared of enemies makes the player wait
  // first.
  h.Step();
  EXPECT_EQ(player->platform.get(), next.platform) << "no quarter-second pause after the hooks";
}

TEST_F(SpawnerTest, TwoHookKindsMakeOneRouteInSpawnOrder) {
  PlatformParts p = MakeFilled(PlatformType::Hook, 0, 3);
  PlatformParts next = MakePlatform("Next", {0, 0, 40});
  Chain(p, next);
  // Two types in one entry: indices 0 and 1 come from the first, index 2 from the second. The join
  // between 1 and 2 is where linking each type separately would break the route.
  p.spawner->itemSpawnData = Items({{"TestHook", 2}, {"TestHook", 1}});
  h.Step();
  ASSERT_EQ(p.spawner->GetItemsCount(), 3);
  sky::OffMeshLink* links[3];
  for (int i = 0; i < 3; ++i)
    links[i] = p.spawner->GetItemByIndex(i)->gameObject().GetComponent<Hook>()->offMeshLink.get();
  EXPECT_EQ(p.link->endTransform.get(), &links[0]->transform());
  EXPECT_EQ(links[0]->endTransform.get(), &links[1]->transform());
  EXPECT_EQ(links[1]->endTransform.get(), &links[2]->transform()) << "across the kinds";
  EXPECT_EQ(links[2]->endTransform.get(), next.entry);
  EXPECT_EQ(p.group->members.size(), 1u) << "only the first hook is framed at start-up";
}

// The only hook is both first and last, so it needs the incoming and the outgoing link although
// there is no pair of hooks to join.
TEST_F(SpawnerTest, ALoneHookStillLeadsOnToTheNextPlatform) {
  PlatformParts p = MakeFilled(PlatformType::Hook, 0, 1);
  PlatformParts next = MakePlatform("Next", {0, 0, 40});
  Chain(p, next);
  p.spawner->itemSpawnData = Items({{"TestHook", 1}});
  h.Step();
  ASSERT_EQ(p.spawner->GetItemsCount(), 1);
  Hook* hook = p.spawner->GetItemByIndex(0)->gameObject().GetComponent<Hook>();
  EXPECT_EQ(p.link->endTransform.get(), &hook->offMeshLink->transform());
  EXPECT_EQ(hook->offMeshLink->endTransform.get(), next.entry);
}

TEST_F(SpawnerTest, HangingRigRoutesThePlatformOverItsHook) {
  PlatformParts p = MakeFilled(PlatformType::HostageHanging, 0, 1);
  PlatformParts next = MakePlatform("Next", {0, 0, 40});
  Chain(p, next);
  p.spawner->itemSpawnData = Items({{"TestRig", 1}});
  h.Step();
  std::vector<sky::GameObject*> rigs = Spawned(p, "Rig");
  ASSERT_EQ(rigs.size(), 1u);
  // The link sits two levels down, under the rig's hook, and is the only one in the template, so
  // the search can't return another.
  sky::OffMeshLink* hookLink = rigs[0]->GetComponentInChildren<sky::OffMeshLink>();
  EXPECT_EQ(p.link->endTransform.get(), &hookLink->transform());
  EXPECT_EQ(hookLink->endTransform.get(), next.entry);
  // The rig's hook is routed but not recorded, so there is no further hook for a landing to pass
  // control to.
  EXPECT_EQ(p.spawner->GetItemsCount(), 0) << "the first landing moves the player on";
}

class BossCycleTest : public SpawnerTest {
 protected:
  BossCycleTest() {
    // The platform is filled outside play; the tests that time the cycle switch to Play themselves
    // before they count seconds.
    gameManager->gameState = GameState::Start;
    // Of the six item points, indices 0 to 2 form the half where boss items drop; the player's two
    // items belong on 4 and 5.
    p = MakeFilled(PlatformType::Boss, 3, 6);
    // Minion types sit in entry 1 with no count of their own: the boss is the last one placed.
    p.spawner->enemySpawnData = {EnemySpawnData{{{"TestBoss", 1}}},
                                 EnemySpawnData{{{"TestGoon", 0}}}};
    // Both entries use the same template, so a Rock's name doesn't tell whose it is;
    // belongsToPlayer does.
    p.spawner->itemSpawnData = {ItemSpawnData{{{"TestRock", 1}}}, ItemSpawnData{{{"TestRock", 1}}}};
    p.spawner->spawnParticle = "TestPuff";
    player->currentPlatform = p.platform;  // standing on the boss platform: the fight is on
    // Positions are copied before the first frame, so the check doesn't depend on what the spawner
    // does with its list.
    playerSlots = {p.spawner->itemSpawnPos[4]->position(), p.spawner->itemSpawnPos[5]->position()};
    h.Step();
    // Stays null when no boss was placed, so each test asserts it before use.
    if (p.spawner->enemy) boss = p.spawner->enemy->gameObject().GetComponent<BossController>();
  }

  // Hides the static Items helper of the base fixture: inside this class the plain name means the
  // search by owner.
  std::vector<BossItem*> Items(bool playersOwn) const {
    std::vector<BossItem*> out;
    for (sky::GameObject* o : Spawned(p, "Rock")) {
      BossItem* item = o->GetComponent<BossItem>();
      if (item && item->belongsToPlayer == playersOwn) out.push_back(item);
    }
    return out;
  }

  PlatformParts p;
  BossController* boss = nullptr;
  std::vector<glm::vec3> playerSlots;
};

TEST_F(BossCycleTest, PlayerGetsTwoItemsAimedAtTheBossHead) {
  ASSERT_NE(boss, nullptr);
  h.Step();
  std::vector<BossItem*> own = Items(true);
  ASSERT_EQ(own.size(), 2u);
  for (BossItem* item : own) {
    EXPECT_TRUE(item->Controllable);
    EXPECT_EQ(item->hitTarget.get(), boss->head.get());
    const glm::vec3 at = item->transform().position();
    // Either slot is accepted for either item, as the order in which they are filled is not fixed
    // here.
    EXPECT_TRUE(at == playerSlots[0] || at == playerSlots[1]);
  }
}

// Counted from the switch to Play: nothing at 2.95 s, the minion by 3.05 s with no boss item yet,
// and the item by 3.55 s.
TEST_F(BossCycleTest, FirstCycleSendsAMinionAfterThreeSecondsAndTheItemHalfASecondLater) {
  ASSERT_NE(boss, nullptr);
  gameManager->gameState = GameState::Play;
  h.StepSeconds(2.95);
  EXPECT_TRUE(Spawned(p, "Goon").empty());
  h.StepSeconds(0.1);
  EXPECT_EQ(Spawned(p, "Goon").size(), 1u) << "the minion comes a frame after the wait";
  EXPECT_TRUE(Items(false).empty());
  h.StepSeconds(0.5);
  std::vector<BossItem*> dropped = Items(false);
  ASSERT_EQ(dropped.size(), 1u);
  // The dropped item also becomes the boss's target, so the drop and the hand-over have to happen
  // together.
  EXPECT_EQ(boss->target.get(), &dropped[0]->transform());
  EXPECT_EQ(boss->platformSpawner.get(), p.spawner) << "handed over by the 3 s cycle";
  const glm::vec3 at = dropped[0]->transform().position();
  // The points are read after the drop, so indices 0 to 2 must still be in the list at this stage.
  const bool firstHalf = at == p.spawner->itemSpawnPos[0]->position() ||
                         at == p.spawner->itemSpawnPos[1]->position() ||
                         at == p.spawner->itemSpawnPos[2]->position();
  EXPECT_TRUE(firstHalf) << "boss items drop on the first half of the item points";
  EXPECT_NE(h.scene().Find("Puff"), nullptr) << "a puff where the minion and the item appear";

  // Longer than a whole cycle of about 3.5 s, so one that repeated by itself would show a second
  // minion.
  h.StepSeconds(5.0);
  EXPECT_EQ(Spawned(p, "Goon").size(), 1u) << "no new cycle until the boss asks";
  // A requested cycle has no three-second lead: 0.6 s covers the minion and the item that follows
  // half a second later.
  p.spawner->SpawnBossItem();
  h.StepSeconds(0.6);
  EXPECT_EQ(Spawned(p, "Goon").size(), 2u);
  EXPECT_EQ(Items(false).size(), 2u);
}

TEST_F(BossCycleTest, ACycleAfterTheBossDiedStillSendsItsMinionButNoItem) {
  ASSERT_NE(boss, nullptr);
  gameManager->gameState = GameState::Play;
  h.Step();
  // The boss goes during the three-second wait, so the cycle has to check for it again before
  // dropping an item meant for it.
  h.scene().Destroy(&boss->gameObject());
  // Past the moment at about 3.5 s when the item would have dropped, so an empty list means it was
  // skipped and not merely late.
  h.StepSeconds(3.6);
  EXPECT_EQ(Spawned(p, "Goon").size(), 1u);
  EXPECT_TRUE(Items(false).empty());
}

}  // namespace
}  // namespace game::testing
