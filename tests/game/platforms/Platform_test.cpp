// One platform's encounter: who keeps it from being cleared, the move-on and its timing, the
// level end with its base reward, and how the camera group is weighted and refilled.

#include <gtest/gtest.h>

#include "PlatformWorld.h"
#include "game/rope/DragController.h"

namespace game::testing {
namespace {

// Runs platforms frame by frame and checks what happens to the player, game state, coins and
// camera group. The fixture chains a first platform to a second one 30 units further on and steps
// one frame, so both have started before a test touches them. Encounter tests edit the occupant
// lists by hand, report through CheckPersonLeft, then step time across the quarter-second wait to
// see where the player was sent. The camera tests reuse the same pair, with two enemies at
// different distances in the first platform's group.
class PlatformTest : public PlatformWorld {
 protected:
  PlatformTest() {
    LoadTemplates({{"TestDragController", R"({"objects": [{"name": "Drag", "components": [
        {"type": "DragController"}]}]})"}});
    first = MakePlatform("First", {0, 0, 0});
    second = MakePlatform("Second", {0, 0, 30});
    // The link goes one way, so `second` has no next platform unless a test chains one.
    Chain(first, second);
    h.Step();  // platforms start: link, camera weighting
  }

  // All three parts must hold: the platform and target could be assigned while the player stands
  // still, so Moving() is what shows the walk has begun.
  bool SentOnToSecond() const {
    return player->platform.get() == second.platform &&
           player->target.get() == second.playerTarget && player->Moving();
  }

  PlatformParts first, second;
};

// One row: how many occupants to list, the state in force when the clear is reported, and whether
// the player should end up on the next platform.
struct ClearCase {
  const char* name;
  int enemies;
  int hostages;
  GameState state;
  bool movesOn;
};

// Each row builds its own pair at x = 50, so occupants listed for one row can't hold back the
// next.
TEST_F(PlatformTest, ClearedOnlyWithNoEnemyNoHostageAndInPlay) {
  const ClearCase cases[] = {
      {"an enemy still stands", 1, 0, GameState::Play, false},
      {"a hostage is still tied up", 0, 1, GameState::Play, false},
      {"both lists empty in play", 0, 0, GameState::Play, true},
      {"empty after a game over", 0, 0, GameState::GameOver, false},
      {"empty before play", 0, 0, GameState::Start, false},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformParts a = MakePlatform("A", {50, 0, 0});
    PlatformParts b = MakePlatform("B", {50, 0, 30});
    Chain(a, b);
    h.Step();
    // The row that moves on leaves the player walking to its own `b`; the reset and Stop() give
    // the next row a player with no platform and no walk.
    player->platform.reset();
    player->Stop();
    for (int i = 0; i < c.enemies; ++i)
      a.platform->enemies.emplace_back(MakeOccupant("E", a.platform, {}));
    for (int i = 0; i < c.hostages; ++i)
      a.platform->hostages.emplace_back(MakeOccupant("H", a.platform, {}));
    // Set after the pair has started, so a row's state affects only the check and the wait that
    // follows it.
    gameManager->gameState = c.state;
    a.platform->CheckPersonLeft();
    // Twice the quarter-second wait, so a player who hasn't moved by now was never sent, rather
    // than not sent yet.
    h.StepSeconds(0.5);
    EXPECT_EQ(player->platform.get() == b.platform, c.movesOn);
    gameManager->gameState = GameState::Play;
  }
}

// The first report comes with one hostage still listed and must not lead to a move-on; the second
// comes with both lists empty.
TEST_F(PlatformTest, LastEnemyLeavingWhileAHostageWaitsMovesOnOnlyAfterTheRescue) {
  sky::GameObject* enemy = MakeOccupant("Enemy0", first.platform, {1, 0, 0});
  sky::GameObject* hostage = MakeOccupant("Pole", first.platform, {2, 0, 0});
  first.platform->enemies.emplace_back(enemy);
  first.platform->hostages.emplace_back(hostage);

  // Only the list entry goes; the enemy object stays in the scene, because being listed is what
  // makes an occupant count.
  first.platform->enemies.clear();
  first.platform->CheckPersonLeft();
  h.StepSeconds(0.5);
  EXPECT_NE(player->platform.get(), second.platform);

  first.platform->hostages.clear();
  first.platform->CheckPersonLeft();
  h.StepSeconds(0.5);
  EXPECT_TRUE(SentOnToSecond());
}

// The test never removes the entry from the list, so the check has to ask whether the reference
// still leads to an object; counting entries would give 1 and block the clear.
TEST_F(PlatformTest, DestroyedOccupantNeverBlocksTheClear) {
  sky::GameObject* enemy = MakeOccupant("Enemy0", first.platform, {1, 0, 0});
  first.platform->enemies.emplace_back(enemy);
  h.scene().Destroy(enemy);
  h.Step();
  first.platform->CheckPersonLeft();
  h.StepSeconds(0.5);
  EXPECT_TRUE(SentOnToSecond());
}

TEST_F(PlatformTest, MoveOnDisablesAtOnceThenSendsThePlayerAfterAQuarterSecond) {
  Switchable* thing = MakeSwitchable(first.platform);
  Switchable* other = MakeSwitchable(first.platform);
  first.platform->CheckPersonLeft();
  // Exactly one switch, recorded before any frame is stepped: the controls go off in the call
  // itself, not after the wait.
  EXPECT_EQ(thing->switches, std::vector<bool>{false});
  EXPECT_EQ(other->switches, std::vector<bool>{false});

  // The two steps bracket the wait of 0.25 s: at 0.2 s nothing may have happened, at 0.3 s the
  // player must be on the way.
  h.StepSeconds(0.2);
  EXPECT_FALSE(SentOnToSecond()) << "still waiting";
  h.StepSeconds(0.1);
  EXPECT_TRUE(SentOnToSecond());
  EXPECT_FALSE(player->IsSwinging());
  EXPECT_EQ(camera->lookAt.get(), &second.group->transform());
}

// The clear is reported in play and the loss comes 0.1 s later, so a state check made only at the
// report would miss it; the state has to be looked at again when the wait ends.
TEST_F(PlatformTest, ALossDuringTheQuarterSecondCancelsTheMoveOnAndTheReward) {
  const struct {
    const char* name;
    bool lastPlatform;
  } cases[] = {{"a platform follows", false}, {"the last platform", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformParts a = MakePlatform("A", {50, 0, 0});
    PlatformParts b = MakePlatform("B", {50, 0, 30});
    // Left unchained, `a` takes the level-end path, where the reward is at stake instead of the
    // walk to `b`.
    if (!c.lastPlatform) Chain(a, b);
    h.Step();
    player->platform.reset();
    coins->levelCoin = 0;
    // The previous row ended in GameOver. Without this the report would be ignored from the start
    // and the row would pass without testing the wait.
    gameManager->gameState = GameState::Play;
    a.platform->CheckPersonLeft();
    h.StepSeconds(0.1);
    player->GameOver(GameOverCause::Enemy);  // a shot already on its way lands
    h.StepSeconds(0.5);
    EXPECT_NE(player->platform.get(), b.platform);
    EXPECT_EQ(coins->levelCoin, 0);
    EXPECT_EQ(gameManager->gameState, GameState::GameOver);
    // By now 1.6 s have passed since the report, longer than a won level takes to show its end
    // screen.
    h.StepSeconds(1.0);
    EXPECT_FALSE(levelComplete->activeSelf());
  }
}

// The second platform reports its clear once, while the player is still bound for the first. That
// single report has to take effect later, when the player arrives, since nobody reports it again.
TEST_F(PlatformTest, APlatformEmptiedAheadOfThePlayerWaitsForItsArrival) {
  PlatformParts third = MakePlatform("Third", {0, 0, 60});
  Chain(second, third);
  h.Step();
  sky::GameObject* fighting = MakeOccupant("Enemy0", first.platform, {1, 0, 0});
  first.platform->enemies.emplace_back(fighting);
  // Sends the player to the first platform, which makes the second one lie ahead.
  first.platform->SetPlayerData();

  // A body thrown from the first platform kills the only enemy waiting on the second.
  second.platform->enemies.emplace_back(MakeOccupant("Enemy0", second.platform, {}));
  second.platform->enemies.clear();
  second.platform->CheckPersonLeft();
  h.StepSeconds(0.5);
  EXPECT_EQ(player->target.get(), first.playerTarget) << "not sent past the fight";

  first.platform->enemies.clear();
  first.platform->CheckPersonLeft();
  h.StepSeconds(0.3);
  ASSERT_EQ(player->target.get(), second.playerTarget);
  // Puts the player straight on the target in place of the walk; the wait on the second platform
  // counts from this arrival, so 0.1 s is too early and 0.4 s is enough.
  player->transform().SetPosition(second.playerTarget->position());
  h.StepSeconds(0.1);
  EXPECT_EQ(player->target.get(), second.playerTarget) << "a quarter second on arrival";
  h.StepSeconds(0.3);
  EXPECT_EQ(player->target.get(), third.playerTarget);
}

TEST_F(PlatformTest, ControlsSwitchEveryMemberInListOrder) {
  Switchable* a = MakeSwitchable(first.platform);
  Switchable* b = MakeSwitchable(first.platform);
  first.platform->EnableControls();
  first.platform->DisableControls();
  EXPECT_EQ(a->switches, (std::vector<bool>{true, false}));
  EXPECT_EQ(b->switches, (std::vector<bool>{true, false}));
}

// One row: the two inputs that decide the base reward, and the coins expected from them.
struct RewardCase {
  const char* name;
  bool hasBossLevel;
  int session;
  int reward;
};

// With a step of 10, session 9 pays 50 when boss levels are on and 25 when they are off, and
// session 8 pays 25 even with them on. The higher reward therefore needs both the flag and the
// right session.
TEST_F(PlatformTest, LastPlatformPaysTheBaseRewardUnsavedAndCompletesTheLevelOnce) {
  const RewardCase cases[] = {
      {"normal level", false, 9, 25},
      {"boss level", true, 9, 50},
      {"boss levels on, not this session", true, 8, 25},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformParts last = MakePlatform("Last", {80, 0, 0});
    h.Step();
    levels->hasBossLevel = c.hasBossLevel;
    levels->bonusLevelStep = 10;
    sky::Preferences::SetInt("Session", c.session);
    coins->levelCoin = 0;
    // The previous row left the screen showing and the state at Completed; both are put back so
    // that this row has to produce them itself.
    levelComplete->SetActive(false);
    gameManager->gameState = GameState::Play;

    // No Chain() call was made for this platform, and having no next platform is what makes it the
    // last.
    last.platform->CheckPersonLeft();
    last.platform->CheckPersonLeft();  // a second report of the same clear pays nothing more
    h.StepSeconds(0.3);
    EXPECT_EQ(coins->levelCoin, c.reward);
    EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 0) << "the total is paid by the end screen";
    EXPECT_EQ(gameManager->gameState, GameState::Completed);
    h.StepSeconds(1.1);
    EXPECT_TRUE(levelComplete->activeSelf());
  }
}

// No dead time at the end: the level-complete screen is up at most 1.5 s after the last enemy
// of the last platform is gone, and the level is won (play stops) within a third of a second.
TEST_F(PlatformTest, TheLevelCompleteScreenFollowsTheLastDefeatWithinASecondAndAHalf) {
  PlatformParts last = MakePlatform("Last", {80, 0, 0});
  h.Step();
  levelComplete->SetActive(false);
  gameManager->gameState = GameState::Play;
  last.platform->CheckPersonLeft();
  // -1 means not seen yet. It would satisfy the upper limits below, so each limit is paired with a
  // check that the time is above zero.
  double completed = -1.0, shown = -1.0;
  // The cap of 180 frames ends the loop even when the screen never appears.
  for (int frame = 1; frame <= 180 && shown < 0.0; ++frame) {
    h.Step();
    const double t = frame * sky::testing::SceneHarness::kFrame;
    if (completed < 0.0 && gameManager->gameState == GameState::Completed) completed = t;
    if (levelComplete->activeSelf()) shown = t;
  }
  EXPECT_GT(completed, 0.0);
  EXPECT_LE(completed, 0.34);
  EXPECT_GT(shown, 0.0);
  EXPECT_LE(shown, 1.5);
}

TEST_F(PlatformTest, SendingThePlayerAimsTheCameraAndZeroesTheOffsetOffNormalPlatforms) {
  first.platform->SetPlayerData();
  EXPECT_EQ(player->platform.get(), first.platform);
  EXPECT_EQ(camera->lookAt.get(), &first.group->transform());
  EXPECT_EQ(camera->trackedObjectOffset, glm::vec3(0, 1.5f, 0)) << "normal keeps the offset";

  // Changed after the platform has started, so the type must be read when the player is sent, not
  // remembered from the start.
  second.platform->platformType = PlatformType::Bonus;
  second.platform->SetPlayerData();
  EXPECT_EQ(camera->trackedObjectOffset, glm::vec3(0.0f));
}

TEST_F(PlatformTest, StartFetchesTheLinkAndSpawnsTheDragControllerAtDepthTen) {
  // Placed away from the origin so that local and world depth differ: local (0, 0, 10) is world
  // (5, 2, 17) here.
  PlatformParts p = MakePlatform("WithDrag", {5, 2, 7});
  p.platform->offMeshLink.reset();
  p.platform->controllerPrefab = "TestDragController";
  sky::Transform* limit = &h.Create("Limit", &p.platform->gameObject())->transform();
  // The same transform four times is enough, as only the number of limits handed over is checked.
  p.platform->limits = {limit, limit, limit, limit};
  h.Step();
  EXPECT_EQ(p.platform->offMeshLink.get(), p.link);
  EXPECT_EQ(p.platform->endPoint.get(), p.entry);
  DragController* drag = p.platform->dragController.get();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->transform().parent(), &p.platform->transform());
  EXPECT_EQ(drag->transform().localPosition(), glm::vec3(0, 0, 10));
  EXPECT_EQ(drag->limits.size(), 4u);
}

TEST_F(PlatformTest, FinishPlatformBecomesTheProgressBarGoal) {
  PlatformParts finish = MakePlatform("Finish", {0, 0, 60}, PlatformType::Finish);
  h.Step();
  // The goal is the player mark at z = 57, three units before the platform's own position at 60.
  EXPECT_EQ(slider->target.get(), finish.playerTarget);
}

class CameraGroupTest : public PlatformTest {
 protected:
  // From the player at z = -3, `near` is about 3.2 units away and `far` is 12. `far` is registered
  // first, so `near` can't win by list order.
  CameraGroupTest() {
    player->transform().SetPosition({0, 0, -3});
    near = MakeOccupant("Near", first.platform, {1, 0, 0});
    far = MakeOccupant("Far", first.platform, {0, 0, 9});
    for (sky::GameObject* e : {far, near}) {
      first.platform->enemies.emplace_back(e);
      first.platform->AddMemberToGroup(&e->transform(), 1);
    }
  }
  // Returns -1 for an object outside the group, which keeps it apart from a member whose weight is
  // 0.
  float Weight(sky::GameObject* e) const {
    const int i = first.group->FindMember(e->transform());
    return i < 0 ? -1.0f : first.group->members[i].weight;
  }
  sky::GameObject* near = nullptr;
  sky::GameObject* far = nullptr;
};

TEST_F(CameraGroupTest, NearestEnemyGetsFullWeightWithinATick) {
  h.StepSeconds(0.12);
  EXPECT_EQ(Weight(near), 1.0f);
  EXPECT_EQ(Weight(far), 0.2f);

  // Now 33 units from the player against 12 for `far`, so the weights have to swap on a later
  // round.
  near->transform().SetPosition({0, 0, 30});
  h.StepSeconds(0.12);
  EXPECT_EQ(Weight(far), 1.0f);
  EXPECT_EQ(Weight(near), 0.2f);
}

TEST_F(CameraGroupTest, NearestOnATieIsTheEarlierRegistration) {
  // The same position gives exactly equal distances, so a later enemy must be strictly closer to
  // replace the one already found.
  near->transform().SetPosition({0, 0, 9});  // now exactly as far as `far`, which came first
  EXPECT_EQ(first.platform->FindNearestEnemy(player->transform().position()), &far->transform());
  // The group still holds both members, so the null result shows that the search goes through the
  // enemy list.
  first.platform->enemies.clear();
  EXPECT_EQ(first.platform->FindNearestEnemy({}), nullptr);
}

TEST_F(CameraGroupTest, GrabbedEnemyIsFavouredUntilTheWeightingRestarts) {
  h.StepSeconds(0.12);
  // The weights are read without stepping a frame, so the grab has to set them at once.
  first.platform->LookChosenEnemy(&far->transform());
  EXPECT_EQ(Weight(far), 1.0f);
  EXPECT_EQ(Weight(near), 0.2f);
  h.StepSeconds(0.5);
  EXPECT_EQ(Weight(far), 1.0f) << "the nearest-enemy weighting is stopped";

  first.platform->LookClosestEnemy();
  h.StepSeconds(0.12);
  EXPECT_EQ(Weight(near), 1.0f);
  EXPECT_EQ(Weight(far), 0.2f);
}

TEST_F(CameraGroupTest, AGrabIsFavouredAfterTheWeightingWasStartedTwice) {
  // Two releases close together each start the weighting as the enemies do, keeping the handle.
  for (int i = 0; i < 2; ++i) {
    // Each pass overwrites the stored handle. Stopping only that one would leave the earlier
    // sequence running, and it would give `near` full weight again within the 0.5 s below.
    first.platform->cameraCoroutine =
        first.platform->StartSequence(first.platform->CheckClosestEnemySequence());
  }
  h.StepSeconds(0.12);
  first.platform->LookChosenEnemy(&far->transform());
  h.StepSeconds(0.5);
  EXPECT_EQ(Weight(far), 1.0f) << "no older weighting still running";
  EXPECT_EQ(Weight(near), 0.2f);
}

// An emptied group is given the next platform as its only member, so the camera still has
// something to frame.
TEST_F(CameraGroupTest, EmptiedGroupLooksAheadAndAStandingEnemyReplacesTheLookAhead) {
  first.platform->RemoveMemberFromGroup(&near->transform());
  first.platform->RemoveMemberFromGroup(&far->transform());
  ASSERT_EQ(first.group->members.size(), 1u);
  EXPECT_EQ(first.group->members[0].target.get(), &second.platform->transform());

  first.platform->AddMemberToGroup(&near->transform(), 0);
  ASSERT_EQ(first.group->members.size(), 1u);
  EXPECT_EQ(first.group->members[0].target.get(), &near->transform());
  EXPECT_EQ(first.group->members[0].weight, 0.0f);
  EXPECT_EQ(first.group->members[0].radius, 1.0f);

  // The count goes from 1 to 2 to 3: `far` joins `near` instead of replacing it, and `third`,
  // though added with weight 0 as `near` was, finds two members and replaces neither.
  first.platform->AddMemberToGroup(&far->transform(), 1);
  sky::GameObject* third = MakeOccupant("Third", first.platform, {3, 0, 0});
  first.platform->AddMemberToGroup(&third->transform(), 0);
  EXPECT_EQ(first.group->members.size(), 3u) << "only a lone member is replaced";
}

TEST_F(CameraGroupTest, LastPlatformLooksAheadToItsSecondExitPoint) {
  // `near` was never in this group; the removal still has to leave the look-ahead point there, at
  // world z = 50.
  second.platform->RemoveMemberFromGroup(&near->transform());
  ASSERT_EQ(second.group->members.size(), 1u);
  EXPECT_EQ(second.group->members[0].target.get(), second.aheadPoint);
}

}  // namespace
}  // namespace game::testing
