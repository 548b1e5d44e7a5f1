// Shipped ragdoll enemies under real physics on a ground slab (layer 9) above the rim's death
// volume: lifted on the drag handle and let go they fly, spin and land; hard landings, strikes on
// other enemies and the death volume hurt or kill, armour comes off first, and an enemy that
// gets up runs at the player again.

#include <gtest/gtest.h>

#include "../GrabTouch.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/TargetGroup.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Armors.h"
#include "game/enemies/FaceManager.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/RagdollController.h"
#include "game/enemies/RagdollMovement.h"
#include "game/feedback/ThrowTrails.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {
namespace {

constexpr float kFrame = static_cast<float>(sky::testing::SceneHarness::kFrame);

class ShippedRagdollTest : public ::testing::Test {
 protected:
  ShippedRagdollTest() {
    RegisterShippedTypes();
    static const bool loaded = sky::AssetDatabase::Instance().LoadAll(SKY_ASSETS_DIR);
    EXPECT_TRUE(loaded);
    sky::PhysicsSystem::Of(h.scene());
    sky::NavigationSystem::Of(h.scene());

    const GameManagers managers = MakeGameManagers(h, kLevels);
    levels = managers.levels;
    gameManager = managers.game;

    // On the slab, so that a chasing enemy has somewhere to go.
    player = h.Create("Player")->AddComponent<Player>();
    player->transform().SetPosition({0, 0, -6});
    player->Controllable = true;
    sky::GameObject* levelObject = h.Create("Level");
    levelObject->SetActive(false);  // its own assembly is not under test
    levelObject->AddComponent<Level>()->player = player;
    levels->currentLevel = levelObject->GetComponent<Level>();

    sky::GameObject* ground = h.Create("Ground");
    ground->layer = 9;
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<sky::Collider>()->size = {14, 1, 14};
    EXPECT_TRUE(ground->AddComponent<sky::NavMeshSurface>()->Build());

    deathVolume = h.Create("Death");
    sky::GameObject* death = deathVolume;
    death->tag = "Death";
    death->layer = 2;
    death->transform().SetPosition({0, -9, 0});
    sky::Collider* volume = death->AddComponent<sky::Collider>();
    volume->size = {70, 2, 70};
    volume->isTrigger = true;

    platformObject = h.Create("Platform");
    platform = platformObject->AddComponent<Platform>();
    platform->LookTargetGroup = h.Create("LookGroup")->AddComponent<sky::TargetGroup>();
    drag = h.Create("DragController")->AddComponent<DragController>();
    drag->SetEnabled(false);
    platform->dragController = drag;
  }

  RagdollController* Spawn(const char* name, glm::vec3 at, int health) {
    const sky::Prefab* prefab = sky::AssetDatabase::Instance().FindPrefab(name);
    EXPECT_NE(prefab, nullptr) << name;
    if (!prefab) return nullptr;
    sky::GameObject* go = sky::Instantiate(*prefab, &platformObject->transform());
    go->transform().SetPosition(at);
    RagdollController* ctrl = go->GetComponent<RagdollController>();
    ctrl->health = health;
    return ctrl;
  }

  static Muscle* PartOf(const RagdollController* c, MuscleType type) {
    for (Muscle* m : c->puppet->gameObject().GetComponentsInChildren<Muscle>()) {
      if (m->muscleType == type) return m;
    }
    return nullptr;
  }

  // The drag handle moves the enemy's root (and the joint on it) as a finger would.
  void Carry(RagdollController* c, glm::vec3 velocity, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      c->transform().SetPosition(c->transform().position() + velocity * kFrame);
      h.Step();
    }
  }

  // Grabbed by `part`, carried at `velocity` for `seconds`, and let go.
  void Throw(RagdollController* c, MuscleType part, glm::vec3 velocity, float seconds) {
    Muscle* m = PartOf(c, part);
    SendTouchDown(*m);
    ASSERT_TRUE(c->IsDragging());
    Carry(c, velocity, seconds);
    SendTouchUp(*m);
  }

  template <class Done>
  bool StepUntil(Done done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / sky::testing::SceneHarness::kFrame); ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }

  static const std::string& FaceOf(const RagdollController* c) {
    return c->faceManager->face->material.name;
  }

  bool Listed(const sky::Ref<RagdollController>& c) const {
    for (const auto& e : platform->enemies) {
      if (c && e.get() == &c->gameObject()) return true;
    }
    return false;
  }

  sky::testing::SceneHarness h;
  GameManager* gameManager = nullptr;
  LevelManager* levels = nullptr;
  Player* player = nullptr;
  sky::GameObject* deathVolume = nullptr;
  sky::GameObject* platformObject = nullptr;
  Platform* platform = nullptr;
  DragController* drag = nullptr;
};

struct LandingCase {
  const char* name;
  MuscleType grabbed;
  float lift;  // units per second upwards, for a second
  int health;
  int expectedLoss;
};

class ShippedLandingTest : public ShippedRagdollTest,
                           public ::testing::WithParamInterface<LandingCase> {};

TEST_P(ShippedLandingTest, FallsSpinsAndLandsHardOrSoft) {
  const LandingCase& c = GetParam();
  RagdollController* e = Spawn("enemy_male", {0, 0, 0}, c.health);
  h.Step(30);
  Muscle* spine = PartOf(e, MuscleType::Spine);
  const sky::Ref<RagdollController> alive(e);

  Throw(e, c.grabbed, {0, c.lift, 0}, 1.0f);
  // Held still for a moment: the body hangs from the handle, then drops from there.
  EXPECT_TRUE(e->HasThrown());
  bool spun = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        spun = spun || e->spinParticle->activeSelf();
        return !spine->Spin();
      },
      4.0))
      << "the landing test never saw the ground";

  EXPECT_EQ(e->health, c.health - c.expectedLoss);
  EXPECT_EQ(spun, c.lift > 1.0f) << "a real flight spins";
  const bool dead = c.health <= c.expectedLoss;
  EXPECT_EQ(e->ragdollState == RagdollState::Dead, dead);
  EXPECT_EQ(Listed(alive), !dead);
  if (dead) {
    EXPECT_EQ(FaceOf(e), "Face/Dead");
  }
}

// The spine's box is 0.46 tall: the ground counts within 1.73 below it, and a body hanging from
// the handle 0.3 up is already there when let go.
INSTANTIATE_TEST_SUITE_P(
    Flights, ShippedLandingTest,
    ::testing::Values(LandingCase{"BodyFromHigh", MuscleType::Spine, 4.0f, 3, 1},
                      LandingCase{"HeadFromHigh", MuscleType::Head, 4.0f, 3, 2},
                      LandingCase{"LastHealth", MuscleType::Hip, 4.0f, 1, 1},
                      LandingCase{"SetDownGently", MuscleType::Spine, 0.3f, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct StrikeCase {
  const char* name;
  bool letGo;   // thrown, or still held while it is swung into the other
  float speed;  // of the handle, sideways
  bool hurts;
};

class ShippedStrikeTest : public ShippedRagdollTest,
                          public ::testing::WithParamInterface<StrikeCase> {};

// The other stands in the way; whatever part of the striker touches it, the striker's spine
// speed coming into the contact decides (spine on spine here: the contact itself stops it dead).
TEST_P(ShippedStrikeTest, AThrownEnemyKnocksOverTheOneItFliesInto) {
  const StrikeCase& c = GetParam();
  RagdollController* striker = Spawn("enemy_male", {-3, 0, 0}, 3);
  RagdollController* other = Spawn("enemy_male", {1, 0, 0}, 3);
  h.Step(30);
  Muscle* grip = PartOf(striker, MuscleType::Spine);
  SendTouchDown(*grip);
  Carry(striker, {0, 0.5f, 0}, 1.0f);
  // Let go 2.5 short of the other; held, the handle carries it on through the other.
  Carry(striker, {c.speed, 0, 0}, (c.letGo ? 1.5f : 4.5f) / c.speed);
  if (c.letGo) SendTouchUp(*grip);

  ASSERT_TRUE(StepUntil([&] { return other->GettingDamage(); }, 1.0)) << "not knocked over";
  EXPECT_EQ(other->health < 3, c.hurts);
  EXPECT_EQ(FaceOf(other), "Face/Scared");
  EXPECT_EQ(striker->health, c.letGo ? 2 : 3) << "let go fast just above the ground: a landing";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ShippedStrikeTest,
                         ::testing::Values(StrikeCase{"Thrown", true, 7.0f, true},
                                           StrikeCase{"SwungSlowly", false, 6.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedRagdollTest, ThrownOffTheRimDiesInTheDeathVolumeWhateverItsHealth) {
  RagdollController* e = Spawn("enemy_female", {4, 0, 0}, 9);
  h.Step(30);
  const sky::Ref<RagdollController> thrown(e);
  Throw(e, MuscleType::Hip, {0, 2, 0}, 1.0f);
  Throw(e, MuscleType::Hip, {8, 0, 0}, 0.5f);

  ASSERT_TRUE(StepUntil([&] { return e->ragdollState == RagdollState::Dead; }, 4.0));
  EXPECT_LT(PartOf(e, MuscleType::Spine)->transform().position().y, -5.0f) << "below the rim";
  EXPECT_GT(e->health, 0);
  EXPECT_FALSE(Listed(thrown));
  EXPECT_EQ(e->puppet->state, sky::PuppetState::Dead);
  h.StepSeconds(2.1);
  EXPECT_FALSE(thrown) << "removed two seconds after its death";
}

TEST_F(ShippedRagdollTest, FlungPastTheDeathVolumeItDiesOnceItHasFallenOutOfTheWorld) {
  deathVolume->SetActive(false);  // as far out as the volume under the rim does not reach
  RagdollController* e = Spawn("enemy_male", {4, 0, 0}, 9);
  h.Step(30);
  const sky::Ref<RagdollController> thrown(e);
  Throw(e, MuscleType::Hip, {0, 2, 0}, 1.0f);
  Throw(e, MuscleType::Hip, {8, 0, 0}, 0.5f);

  ASSERT_TRUE(
      StepUntil([&] { return PartOf(e, MuscleType::Spine)->transform().position().y < -30; }, 4.0));
  EXPECT_EQ(e->ragdollState, RagdollState::Alive) << "still falling";
  ASSERT_TRUE(StepUntil([&] { return e->ragdollState == RagdollState::Dead; }, 2.0))
      << "falls for ever and its platform is never cleared";
  EXPECT_FALSE(Listed(thrown));
}

// A body thrown past the rim is lost as soon as it falls away from the island, long before it
// could reach the volume below: the clear follows the throw within a moment. One thrown up over
// the island comes down on it again and is not lost.
TEST_F(ShippedRagdollTest, ThrownPastTheRimItIsLostAsItFallsAwayButNotOverTheIsland) {
  const struct {
    const char* name;
    bool offTheRim;
  } cases[] = {{"up over the island", false}, {"past the rim", true}};
  deathVolume->SetActive(false);
  sky::GameObject* top = h.Create("Top");  // the island's walkable top, as the platform holds it
  top->layer = 9;
  top->transform().SetParent(&platformObject->transform());
  top->transform().SetPosition({0, -0.5f, 0});
  top->AddComponent<sky::Collider>()->size = {14, 1, 14};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gameManager->gameState = GameState::Play;
    RagdollController* e = Spawn("enemy_male", {c.offTheRim ? 4.0f : 0.0f, 0, 0}, 9);
    h.Step(30);
    const sky::Ref<RagdollController> thrown(e);
    Throw(e, MuscleType::Hip, {0, 2, 0}, 1.0f);
    if (c.offTheRim) Throw(e, MuscleType::Hip, {8, 0, 0}, 0.5f);
    EXPECT_EQ(StepUntil([&] { return e->ragdollState == RagdollState::Dead; }, 1.5), c.offTheRim);
    if (!c.offTheRim) continue;
    const glm::vec3 body = PartOf(e, MuscleType::Spine)->transform().position();
    EXPECT_GT(body.x, 7.0f) << "past the rim";
    EXPECT_GT(body.y, -8.0f) << "well above the volume under the rim";
    EXPECT_FALSE(Listed(thrown));
  }
}

TEST_F(ShippedRagdollTest, GetsUpAndRunsAtThePlayerAgain) {
  RagdollController* e = Spawn("enemy_male", {0, 0, 0}, 5);
  h.Step(30);
  RagdollMovement* movement = e->GetComponent<RagdollMovement>();
  e->EnableControl();
  h.StepSeconds(1.0);
  EXPECT_FALSE(movement->attack) << "the player has its first second on the island";
  h.StepSeconds(0.6);
  ASSERT_TRUE(movement->attack);

  Throw(e, MuscleType::Spine, {0, 3, 0}, 1.0f);
  EXPECT_FALSE(movement->attack);
  EXPECT_EQ(FaceOf(e), "Face/Scared");
  ASSERT_TRUE(StepUntil([&] { return !e->IsDragging(); }, 8.0)) << "never got up";
  EXPECT_EQ(e->health, 4);
  EXPECT_EQ(FaceOf(e), "Face/Angry");
  EXPECT_EQ(e->puppet->transform().parent(), &e->transform());
  EXPECT_TRUE(StepUntil([&] { return movement->attack; }, 0.1))
      << "back on its feet it runs at the player again";

  const float before = glm::distance(e->transform().position(), player->transform().position());
  h.StepSeconds(0.5);
  EXPECT_LT(glm::distance(e->transform().position(), player->transform().position()),
            before - 0.3f);
}

TEST_F(ShippedRagdollTest, ArmourComesOffInTheFirstFastFlightThenLandingsHurt) {
  RagdollController* e = Spawn("enemy_armored", {0, 0, 0}, 2);
  h.Step(30);
  const Armors* armors = e->GetComponent<Armors>();
  const sky::Ref<RagdollController> alive(e);
  ASSERT_TRUE(armors->Armored());

  const int expectedHealth[] = {2, 1, 0};
  for (int flight = 0; flight < 3; ++flight) {
    SCOPED_TRACE(flight);
    Throw(e, MuscleType::Spine, {0, 4, 0}, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return !PartOf(e, MuscleType::Spine)->Spin(); }, 4.0));
    EXPECT_FALSE(armors->Armored());
    EXPECT_EQ(e->health, expectedHealth[flight]);
    for (const auto& piece : armors->armors) EXPECT_FALSE(piece->activeSelf());
    if (flight == 2) break;
    ASSERT_TRUE(StepUntil([&] { return !e->IsDragging(); }, 8.0)) << "never got up";
  }
  EXPECT_EQ(e->ragdollState, RagdollState::Dead);
  EXPECT_FALSE(Listed(alive));
}

// An enemy lost off the island goes in a puff of cloud where its body is; one killed by a hard
// landing on the island does not.
struct PuffCase {
  const char* name;
  bool volume;  // the rim's death volume under it, or only the fall out of the world
  bool offTheRim;
};

class ShippedPuffTest : public ShippedRagdollTest,
                        public ::testing::WithParamInterface<PuffCase> {};

TEST_P(ShippedPuffTest, LostOffTheIslandItGoesInAPuffButALandingDeathDoesNot) {
  const PuffCase& c = GetParam();
  deathVolume->SetActive(c.volume);
  RagdollController* e =
      Spawn("enemy_male", {c.offTheRim ? 4.0f : 0.0f, 0, 0}, c.offTheRim ? 9 : 1);
  h.Step(30);
  Throw(e, MuscleType::Hip, {0, c.offTheRim ? 2.0f : 4.0f, 0}, 1.0f);
  if (c.offTheRim) Throw(e, MuscleType::Hip, {8, 0, 0}, 0.5f);
  ASSERT_TRUE(StepUntil([&] { return e->ragdollState == RagdollState::Dead; }, 8.0));
  const glm::vec3 body = PartOf(e, MuscleType::Spine)->transform().position();
  sky::GameObject* puff = h.scene().Find("fx_death_puff");
  EXPECT_EQ(puff != nullptr, c.offTheRim);
  if (puff) {
    EXPECT_LT(glm::distance(puff->transform().position(), body), 1.0f) << "where the body is";
    EXPECT_NE(puff->GetComponent<sky::ParticleBurst>(), nullptr);
  }
  h.StepSeconds(2.5);
  EXPECT_EQ(h.scene().Find("fx_death_puff"), nullptr) << "the puff's object is cleared away";
}

INSTANTIATE_TEST_SUITE_P(Deaths, ShippedPuffTest,
                         ::testing::Values(PuffCase{"DeathVolume", true, true},
                                           PuffCase{"OutOfTheWorld", false, true},
                                           PuffCase{"HardLanding", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The let-go leaves a trail behind the thrown body's hips that ends and frees within a second.
TEST_F(ShippedRagdollTest, TheThrowLeavesATrailBehindTheHips) {
  gameManager->gameObject().SetActive(false);
  ThrowTrails* trails = gameManager->gameObject().AddComponent<ThrowTrails>();
  gameManager->gameObject().SetActive(true);
  RagdollController* e = Spawn("enemy_male", {0, 0, 0}, 5);
  h.Step(30);
  Muscle* spine = PartOf(e, MuscleType::Spine);
  SendTouchDown(*spine);
  Carry(e, {0, 4, 0}, 0.5f);
  EXPECT_EQ(trails->Active(), 0) << "no trail while held";
  SendTouchUp(*spine);
  ASSERT_EQ(trails->Active(), 1);
  h.Step(6);
  const sky::LineRenderer* line = trails->Lines()[0].get();
  const sky::Transform& hips = e->puppet->hips()->transform();
  EXPECT_EQ(line->GetPosition(line->positionCount() - 1), hips.position());
  EXPECT_GT(glm::distance(line->GetPosition(0), hips.position()), 0.05f) << "the body moved on";
  h.StepSeconds(1.0);
  EXPECT_EQ(trails->Active(), 0);
}

// Runners leave plain or spinning ragdolls when they die; those bodies wear the dead face like a
// dead ragdoll enemy does.
TEST_F(ShippedRagdollTest, BodiesLeftByDeadEnemiesWearTheDeadFace) {
  for (const char* name : {"ragdoll_plain", "ragdoll_spin", "ragdoll_boss"}) {
    SCOPED_TRACE(name);
    const sky::Prefab* prefab = sky::AssetDatabase::Instance().FindPrefab(name);
    ASSERT_NE(prefab, nullptr);
    sky::GameObject* body = sky::Instantiate(*prefab);
    int faces = 0;
    for (sky::MeshRenderer* r : body->GetComponentsInChildren<sky::MeshRenderer>()) {
      if (r->gameObject().name != "Face") continue;
      ++faces;
      EXPECT_EQ(r->material.name, "Face/Dead");
    }
    EXPECT_EQ(faces, 1);
    sky::Destroy(body);
    h.Step();
  }
}

}  // namespace
}  // namespace game::testing
