// The player's rope (out, sticking, riding the target, back to the hand), its aim and colours,
// arrival on each kind of platform, and the two level endings.

#include <gtest/gtest.h>

#include "../platforms/PlatformWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"

namespace game::testing {
namespace {

// World positions pass through parent matrices: equal up to float rounding.
void ExpectAt(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_LT(glm::distance(actual, expected), 1e-5f)
      << actual.x << ", " << actual.y << ", " << actual.z;
}

// Builds a player with its hand, rope and tape on top of PlatformWorld. The constructor leaves the
// rope in, the hose hidden and one target standing six units ahead, so a test starts with Throw()
// and then counts physics steps.
class PlayerTest : public PlatformWorld {
 protected:
  // Order matters here: the player's fields are wired before h.Step(), because that first step
  // starts the player, which then records the hand's rest rotation and reads the hose and its
  // ends.
  PlayerTest() {
    sky::GameObject* me = &player->gameObject();
    handObject = h.Create("Hand", me);
    handObject->transform().SetLocalPosition({0.3f, 1.2f, 0.0f});
    // A turn of 0.3 radians keeps the rest rotation away from identity, so a hand that was merely
    // reset to zero would not pass for one that returned to rest.
    handObject->transform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    sky::GameObject* gun = h.Create("Gun", handObject);
    handPoint = &h.Create("RopeHandPoint", gun)->transform();
    handPoint->SetLocalPosition({0.0f, 0.0f, 0.4f});
    // The hose and its free end hang off the player, not the aiming hand, so that turning the
    // hand never drags a stuck rope end.
    sky::GameObject* rope = h.Create("Rope", me);
    hose = h.Create("Hose", rope)->AddComponent<sky::TubeRenderer>();
    throwPoint = &h.Create("RopeThrowPoint", rope)->transform();
    // The two points have different parents, so they are lined up by world position. The rope end
    // therefore begins exactly at the gun.
    throwPoint->SetPosition(handPoint->position());
    tape = &h.Create("Tape", gun)->transform();
    tapeStrip = h.Create("TapeStrip", gun);
    tapeStrip->AddComponent<sky::MeshRenderer>();
    wind = h.Create("Wind", me);
    // Both ends are set by hand in this rig. How open ends get filled is checked on a separate
    // player further down.
    hose->start = handPoint;
    hose->end = throwPoint;
    player->hose = hose;
    player->hand = &handObject->transform();
    player->ropeHandPoint = handPoint;
    player->ropeThrowPoint = throwPoint;
    player->tape = tape;
    player->tapeRope = tapeStrip;
    player->wind = wind;
    player->ropeMat = {"RopeOut", "RopeWrapped"};
    player->tapeMat = {"TapeOut", "TapeWrapped"};
    h.Step();  // the player starts: rest rotation of the hand
    // Hidden after the start, so that the hose being active after a throw is the throw's own
    // doing.
    hose->gameObject().SetActive(false);

    player->target = &h.Create("Stand")->transform();  // where the player stands to fight
    thing = h.Create("Thing");
    thing->transform().SetPosition({0.0f, 0.0f, 6.0f});
  }

  // Calls the player's FixedUpdate directly, so a test can count exact physics steps. The rest of
  // the scene does not advance, and a test that needs scene time uses h.Step() or h.StepSeconds()
  // instead.
  void PhysicsStep(int n = 1) {
    for (int i = 0; i < n; ++i) player->FixedUpdate();
  }

  // The targets have to be set before the throw. The same object serves for both arguments, so the
  // aim and the sticking point coincide in these tests.
  void Throw() {
    player->SetTargets(&thing->transform(), &thing->transform());
    player->ThrowRope();
  }

  // Plain pointers into the scene, which owns the objects. A test that destroys one of them must
  // replace or re-read it before using it again.
  sky::GameObject* handObject = nullptr;
  sky::TubeRenderer* hose = nullptr;
  sky::Transform* handPoint = nullptr;
  sky::Transform* throwPoint = nullptr;
  sky::Transform* tape = nullptr;
  sky::GameObject* tapeStrip = nullptr;
  sky::GameObject* wind = nullptr;
  sky::GameObject* thing = nullptr;
};

// The first physics step brings the end to the target and the second makes it a child of the
// target. From then on the rope follows through the transform hierarchy, not through further
// player steps.
TEST_F(PlayerTest, RopeSticksOnTheTargetWithinTwoStepsAndRidesAlongWhenDragged) {
  // Taken before the throw, as this parent is what tells a rope end that has only arrived from one
  // that is attached.
  sky::Transform* rest = throwPoint->parent();
  Throw();
  EXPECT_TRUE(hose->gameObject().activeSelf());
  EXPECT_TRUE(player->RopeOut());

  PhysicsStep();
  ExpectAt(throwPoint->position(), thing->transform().position());
  EXPECT_EQ(throwPoint->parent(), rest) << "flown there, not yet attached";
  EXPECT_EQ(hose->endTension, 2.0f);

  PhysicsStep();
  EXPECT_EQ(throwPoint->parent(), &thing->transform());
  // No physics step lies between this move and the check, so the end can only have followed by
  // being a child of the target.
  thing->transform().SetPosition({2.0f, 1.0f, 7.0f});
  ExpectAt(throwPoint->position(), glm::vec3(2.0f, 1.0f, 7.0f));

  // Together with the two steps above this makes 14. At the first step's gain of 2 each, an
  // uncapped tension would stand at 28, so exactly 20 shows the limit.
  PhysicsStep(12);
  EXPECT_EQ(hose->endTension, 20.0f) << "tension tops out at 20";
}

TEST_F(PlayerTest, AHoseLeftOpenRunsFromTheGunToTheThrowPoint) {
  const struct {
    const char* name;
    bool startSet;  // a gun skin already anchored it at its own muzzle
  } cases[] = {{"both ends open", false}, {"start set", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sky::GameObject* me = h.Create("OtherPlayer");
    // Inactive while it is being wired: the component must not start before its hose and points
    // are set. Activating it and stepping once then runs the start with everything in place.
    me->SetActive(false);
    Player* other = me->AddComponent<Player>();
    sky::Transform* muzzle = &h.Create("Muzzle", me)->transform();
    sky::Transform* skinMuzzle = &h.Create("SkinMuzzle", me)->transform();
    sky::Transform* end = &h.Create("End", me)->transform();
    sky::TubeRenderer* tube = h.Create("Hose", me)->AddComponent<sky::TubeRenderer>();
    if (c.startSet) tube->start = skinMuzzle;
    other->hose = tube;
    other->ropeHandPoint = muzzle;
    other->ropeThrowPoint = end;
    me->SetActive(true);
    h.Step();
    // An open start is filled with the hand point, while one that is already set survives. The end
    // is open in both cases and becomes the throw point.
    EXPECT_EQ(tube->start.get(), c.startSet ? skinMuzzle : muzzle);
    EXPECT_EQ(tube->end.get(), end);
    // Switched off so that this player does not keep running beside the one of the next case.
    me->SetActive(false);
  }
}

// Pulling works in two stages. PullRope() itself hides the hose, clears both tensions and goes
// back to colour 0; the parent, the hand's rotation and the end's position follow in the next
// physics steps.
TEST_F(PlayerTest, PulledRopeHidesResetsAndReturnsToTheHandOnTheNextStep) {
  const glm::quat restRotation = handObject->transform().localRotation();
  Throw();
  PhysicsStep(3);
  EXPECT_NE(handObject->transform().localRotation(), restRotation) << "the hand aimed";
  // Colour 1 is chosen first, otherwise the return to colour 0 on pulling would leave nothing to
  // see.
  player->ChangeRopeColor(1);

  player->PullRope();
  EXPECT_FALSE(hose->gameObject().activeSelf());
  EXPECT_FALSE(player->RopeOut());
  EXPECT_EQ(hose->startTension, 0.0f);
  EXPECT_EQ(hose->endTension, 0.0f);
  EXPECT_EQ(hose->material.name, "RopeOut");
  EXPECT_TRUE(player->TapeRotate());

  PhysicsStep();
  EXPECT_EQ(throwPoint->parent(), hose->transform().parent());
  EXPECT_EQ(handObject->transform().localRotation(), restRotation);
  PhysicsStep();  // the hand turned back after the end was placed: it settles one step later
  ExpectAt(throwPoint->position(), handPoint->position());
}

// The colour index picks from two material lists at once, ropeMat for the hose and tapeMat for the
// strip. Index 0 also lets the tape roll turn and index 1 stops it.
TEST_F(PlayerTest, RopeColourDrivesHoseTapeStripAndTapeSpin) {
  player->ChangeRopeColor(1);
  EXPECT_EQ(hose->material.name, "RopeWrapped");
  EXPECT_EQ(tapeStrip->GetComponent<sky::MeshRenderer>()->material.name, "TapeWrapped");
  EXPECT_FALSE(player->TapeRotate());
  player->ChangeRopeColor(0);
  EXPECT_EQ(hose->material.name, "RopeOut");
  EXPECT_EQ(tapeStrip->GetComponent<sky::MeshRenderer>()->material.name, "TapeOut");
  EXPECT_TRUE(player->TapeRotate());
}

// Two conditions must hold together for the roll to spin: the rope is out and the colour is 0. The
// three parts of the test have both, then only the first, then only the second.
TEST_F(PlayerTest, TapeRollSpinsOnlyWhileTheRopeIsOutAndWinding) {
  const glm::quat still = tape->localRotation();
  Throw();
  player->ChangeRopeColor(0);
  h.StepSeconds(0.1);
  EXPECT_NE(tape->localRotation(), still);

  player->ChangeRopeColor(1);  // wrapped: the roll stops
  glm::quat wrapped = tape->localRotation();
  h.StepSeconds(0.1);
  EXPECT_EQ(tape->localRotation(), wrapped);

  player->PullRope();  // colour 0 again, but the rope is in
  wrapped = tape->localRotation();
  h.StepSeconds(0.1);
  EXPECT_EQ(tape->localRotation(), wrapped);
}

// The switch lies between heights 0.9 and 1.1. Below it the aim has no vertical part, and above it
// the hand points along the straight line to the thing.
TEST_F(PlayerTest, HandAimsLevelAtThingsOnTheFloorAndUpAtLiftedOnes) {
  const struct {
    float height;
    bool aimsUp;
  } cases[] = {{0.0f, false}, {0.9f, false}, {1.1f, true}, {3.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    thing->transform().SetPosition({1.0f, c.height, 6.0f});
    player->SetTargets(&thing->transform(), &thing->transform());
    player->HandLookToEnemy();
    const glm::vec3 aim = handObject->transform().forward();
    if (c.aimsUp) {
      const glm::vec3 toThing =
          glm::normalize(thing->transform().position() - handObject->transform().position());
      // Both vectors have length one, so a dot product of 1 means the same direction. The
      // tolerance of 1e-4 allows about 0.8 degrees.
      EXPECT_NEAR(glm::dot(aim, toThing), 1.0f, 1e-4f);
    } else {
      EXPECT_NEAR(aim.y, 0.0f, 1e-5f);
    }
  }
}

TEST_F(PlayerTest, RopeHostIsRecognisedOnlyForTheRecordedEnemy) {
  sky::Transform* a = &h.Create("EnemyA")->transform();
  sky::Transform* b = &h.Create("EnemyB")->transform();
  EXPECT_FALSE(player->CheckPullRope(a));
  player->SetRopeTargetHost(a);
  EXPECT_TRUE(player->CheckPullRope(a));
  EXPECT_FALSE(player->CheckPullRope(b));
  // A null query has to fail even while a host is recorded, and the first check covers a query
  // made before there is a host.
  EXPECT_FALSE(player->CheckPullRope(nullptr));
}

// SetThrowPointParent() takes the end off the target before the target goes, so the original
// transform survives and the fixture's pointer to it can still be used.
TEST_F(PlayerTest, DestroyedRopeHolderGivesTheThrowPointBackAtReducedScale) {
  Throw();
  PhysicsStep(2);
  player->SetThrowPointParent();
  player->PullRope();
  h.scene().Destroy(thing);
  h.Step();
  ASSERT_TRUE(player->ropeThrowPoint);
  EXPECT_EQ(throwPoint->parent(), hose->transform().parent());
  EXPECT_EQ(throwPoint->localScale(), glm::vec3(0.3f));
}

// Here nothing detaches the end first, so the player has to notice the loss in its next physics
// step, bring the rope in and have a usable end again, shared with the hose.
TEST_F(PlayerTest, RopeHolderDestroyedWithoutHandingTheEndBackLeavesAWorkingRope) {
  Throw();
  PhysicsStep(2);
  ASSERT_EQ(throwPoint->parent(), &thing->transform());
  h.scene().Destroy(thing);  // a dead body goes with the rope still on it
  h.Step();
  PhysicsStep();
  ASSERT_TRUE(player->ropeThrowPoint);
  // Read again from the player, because the fixture's throwPoint may have gone with the destroyed
  // body.
  sky::Transform* end = player->ropeThrowPoint.get();
  EXPECT_EQ(hose->end.get(), end);
  EXPECT_EQ(end->parent(), hose->transform().parent());
  EXPECT_FALSE(player->RopeOut()) << "the rope comes in";
  EXPECT_FALSE(hose->gameObject().activeSelf());

  // Throw() uses the fixture's target, which has been destroyed, so a new one takes its place
  // first.
  thing = h.Create("Next");
  thing->transform().SetPosition({1.0f, 0.0f, 5.0f});
  Throw();
  PhysicsStep(2);
  EXPECT_EQ(end->parent(), &thing->transform()) << "the next throw sticks again";
}

TEST_F(PlayerTest, NothingMovesOutsidePlay) {
  gameManager->gameState = GameState::Pause;
  Throw();
  // Taken after the throw, so the comparison is about the physics steps alone.
  const glm::vec3 before = throwPoint->position();
  PhysicsStep(2);
  EXPECT_EQ(throwPoint->position(), before);
}

// One way of arriving and what it should leave behind.
struct ArrivalCase {
  const char* name;
  PlatformType type;
  // The player comes in on the rope, moved by MoveToTarget with true, instead of walking.
  bool swinging;
  // Whether the player still refers to the platform after arriving. The normal platform is let go,
  // the hook and hanging ones are kept.
  bool keepsPlatform;
  int hookIndexAfter;  // the platform's lookTargetIndex after arrival
  bool firstHookLive;
};

// Runs four arrivals through the same steps: build a platform and its successor, let them start,
// send the player, put it within reach and take one physics step. The table holds what differs.
TEST_F(PlayerTest, ArrivalEnablesThePlatformAndTakesTheHookRouteStep) {
  LoadTemplates({{"TestHook", R"({"name": "Hook", "components": [{"type": "Hook",
      "lookTarget": "Look", "offMeshLink": "Link"}],
      "children": [{"name": "Look"}, {"name": "Link", "components": [{"type": "OffMeshLink"}]}]})"}});
  const ArrivalCase cases[] = {
      {"normal platform", PlatformType::Normal, false, false, 0, false},
      {"first arrival on a hook platform", PlatformType::Hook, false, true, 0, true},
      {"landing on a hook", PlatformType::Hook, true, true, 1, false},
      {"hanging rig platform", PlatformType::HostageHanging, false, true, 0, false},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformParts p = MakePlatform("P", {0, 0, 0}, c.type, true);
    PlatformParts next = MakePlatform("Next", {0, 0, 40});
    Chain(p, next);
    if (c.type == PlatformType::Hook) {
      for (int i = 0; i < 2; ++i) {
        sky::Transform* point = &h.Create("Point", &p.platform->gameObject())->transform();
        // Two points at height 3, at depths 5 and 10, match the two hooks asked for below. The
        // route therefore has a second hook to move on to after landing on the first.
        point->SetLocalPosition({0.0f, 3.0f, 5.0f + 5.0f * i});
        p.spawner->itemSpawnPos.emplace_back(point);
      }
      p.spawner->itemSpawnData = {ItemSpawnData{{{"TestHook", 2}}}};
    }
    if (c.type == PlatformType::HostageHanging) {
      h.Create("Rig", &p.platform->gameObject())->AddComponent<HangingTurbo>();
    }
    Switchable* touchable = MakeSwitchable(p.platform);
    // The platform's parts need to have started before SetPlayerData() sends the player there.
    h.Step();
    p.platform->SetPlayerData();
    if (c.swinging) {
      Throw();
      // Replaces the walk begun by SetPlayerData() with a swing to the same spot, which is what
      // turns the wind on.
      player->MoveToTarget(p.playerTarget, true);
      EXPECT_TRUE(wind->activeSelf());
    }
    // A distance of 1.4 is just inside the arrival limit of 1.5, so one physics step is enough.
    player->transform().SetPosition(p.playerTarget->position() + glm::vec3(1.4f, 0, 0));
    PhysicsStep();

    EXPECT_EQ(touchable->switches, std::vector<bool>{true});
    EXPECT_FALSE(player->Moving());
    EXPECT_EQ(player->platform.get() == p.platform, c.keepsPlatform);
    // Walking up to a hook platform leaves the index at 0 with the first hook usable. Landing on
    // that hook moves the index to 1 and makes the first hook unusable.
    EXPECT_EQ(p.platform->lookTargetIndex, c.hookIndexAfter);
    if (c.type == PlatformType::Hook) {
      Hook* first = p.spawner->GetItemByIndex(0)->gameObject().GetComponent<Hook>();
      EXPECT_EQ(first->controllable, c.firstHookLive);
    }
    if (c.swinging) {
      EXPECT_FALSE(player->RopeOut()) << "the rope comes in on landing";
      EXPECT_FALSE(wind->activeSelf());
    }
    // Both platforms are hidden so that they take no part in the next case, which builds its own
    // pair at the same places.
    p.platform->gameObject().SetActive(false);
    next.platform->gameObject().SetActive(false);
  }
}

TEST_F(PlayerTest, StillWalkingWhileFurtherThanOneAndAHalf) {
  PlatformParts p = MakePlatform("P", {0, 0, 0});
  Switchable* touchable = MakeSwitchable(p.platform);
  h.Step();
  p.platform->SetPlayerData();
  // 1.6 is just past the limit of 1.5, the counterpart of the 1.4 used for arrivals, so the
  // platform must not be switched on yet.
  player->transform().SetPosition(p.playerTarget->position() + glm::vec3(1.6f, 0, 0));
  PhysicsStep();
  EXPECT_TRUE(player->Moving());
  EXPECT_TRUE(touchable->switches.empty());
}

// A game over shortens the arrival distance from 1.5 to 1. With the mark at the origin, a player
// at 1.2 walks on and one at 0.9 stops.
TEST_F(PlayerTest, GameOverWhileWalkingKeepsWalkingAndStopsWithinOne) {
  sky::Transform* mark = &h.Create("Mark")->transform();
  player->MoveToTarget(mark, false);
  // Given a target so that its clearing by GameOver() can be seen.
  camera->lookAt = mark;
  player->GameOver(GameOverCause::Enemy);
  EXPECT_EQ(gameManager->gameState, GameState::GameOver);
  EXPECT_FALSE(camera->lookAt);

  player->transform().SetPosition({1.2f, 0, 0});
  PhysicsStep();
  EXPECT_TRUE(player->Moving()) << "no arrival at 1.5 after a game over";
  player->transform().SetPosition({0.9f, 0, 0});
  PhysicsStep();
  EXPECT_FALSE(player->Moving());

  hud->SetActive(true);
  // The screen is due at about two seconds: absent after 1.9 and present after 2.1 in all. The HUD
  // was switched on just before, so its disappearance is visible too.
  h.StepSeconds(1.9);
  EXPECT_FALSE(gameOver->activeSelf());
  h.StepSeconds(0.2);
  EXPECT_TRUE(gameOver->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
}

// The HUD goes within a single step, but the level screen waits: absent one step and 0.8 seconds
// after completion, present 0.3 seconds later.
TEST_F(PlayerTest, CompleteHidesTheHudAtOnceAndShowsTheLevelScreenAfterASecond) {
  hud->SetActive(true);
  player->Complete();
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
  h.Step();
  EXPECT_FALSE(hud->activeSelf());
  h.StepSeconds(0.8);
  EXPECT_FALSE(levelComplete->activeSelf());
  h.StepSeconds(0.3);
  EXPECT_TRUE(levelComplete->activeSelf());
}

}  // namespace
}  // namespace game::testing
