// The grappling-gun duel: the slow hook that loses the level when it arrives, the tug of war
// decided by the power bar, the hook reeled home when its host goes limp, and one hook at a time.

#include <glm/geometric.hpp>

#include "../GrabTouch.h"
#include "DuelWorld.h"
#include "engine/core/Log.h"

namespace game::testing {
namespace {

using GrapplingGunTest = DuelWorld;

// The two waits bracket the arrival: still in play after 4.4 s, lost by 4.6 s. Over 10 units that
// is a speed of roughly 2.2 units per second, which the distances in the later tests rely on.
TEST_F(GrapplingGunTest, AHookFiredFromTenUnitsReachesThePlayerInAboutFourAndAHalfSeconds) {
  MakeDuel();
  weapon->Shoot();
  EXPECT_TRUE(hose->activeSelf());
  EXPECT_TRUE(gun->hookRotation->enabled()) << "the hook spins in flight";
  EXPECT_TRUE(hookCtrl->Controllable());
  EXPECT_EQ(gun->hook->transform().parent(), nullptr) << "it flies in the world";

  h.StepSeconds(4.4);
  EXPECT_EQ(gameManager->gameState, GameState::Play);
  // The hook travels towards -z while its forward points to +z; a dot product above 0.99 allows
  // about 8 degrees of tilt.
  EXPECT_GT(glm::dot(gun->hook->transform().forward(), glm::vec3(0, 0, 1)), 0.99f)
      << "its back faces the player";
  h.StepSeconds(0.2);
  EXPECT_EQ(gameManager->gameState, GameState::GameOver);
  EXPECT_LT(glm::length(HookAt()), 1e-4f) << "it ends exactly on the player";
  EXPECT_FALSE(gun->moveToTarget);
  EXPECT_FALSE(gun->hookRotation->enabled());
}

// The power bar at the end of the 3 s decides: one half or more wins.
struct TugCase {
  // The value the bar is held at until the decision.
  float power;
  bool won;
};

// DuelWorld already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TugOfWarTest : public DuelWorld, public ::testing::WithParamInterface<TugCase> {};

TEST_P(TugOfWarTest, ThePowerBarAtTheEndDecides) {
  MakeDuel();
  weapon->Shoot();
  h.StepSeconds(1.0);
  RopeAndWrap();
  EXPECT_TRUE(gun->pullAndPush);
  EXPECT_EQ(hookCtrl->Phase(), HookPhase::Tugging) << "the hook cannot be roped twice";
  EXPECT_FALSE(player->Controllable) << "the player only taps during the tug of war";
  EXPECT_TRUE(hud->powerSlider->activeSelf());
  EXPECT_TRUE(tapTip->activeSelf());
  // Stops the sequences running on the bar at this moment, so it has to come after the tug of war
  // has started.
  HoldPower(GetParam().power);

  const glm::vec3 caught = HookAt();
  h.StepSeconds(0.5);
  EXPECT_GT(glm::distance(HookAt(), caught), 3.0f) << "the hook shakes between the two";
  // With the 0.5 s above this makes 3.05 s, just past the 3 s after which the bar is read.
  h.StepSeconds(2.55);
  EXPECT_FALSE(gun->pullAndPush);
  EXPECT_TRUE(player->Controllable);
  EXPECT_FALSE(hud->powerSlider->activeSelf());
  EXPECT_FALSE(tapTip->activeSelf());

  if (GetParam().won) {
    EXPECT_TRUE(gun->killHost);
    h.StepSeconds(0.5);
    EXPECT_EQ(host.ctrl->ragdollState, RagdollState::Dead) << "struck by its own hook";
    EXPECT_EQ(gameManager->gameState, GameState::Play);
    sky::RigidBody* body = gun->hook->GetComponent<sky::RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic) << "the hook falls";
    h.StepSeconds(2.1);
    // The reference to the hook turns false once the object is destroyed, so it must be tested
    // before use after a won duel.
    EXPECT_FALSE(gun->hook) << "and is gone 2 s later";
  } else {
    EXPECT_EQ(gameManager->gameState, GameState::GameOver);
    EXPECT_TRUE(gun->pullHook);
    EXPECT_EQ(player->target.get(), &gun->hook->transform()) << "dragged after the hook";
    h.StepSeconds(1.0);
    EXPECT_EQ(gun->hook->transform().parent(), &meshRoot->transform()) << "back on the gun";
    EXPECT_EQ(host.ctrl->ragdollState, RagdollState::Alive);
  }
}

// The values sit on both sides of the limit: 0.5 still wins and 0.49 loses, next to a full and an
// empty bar.
INSTANTIATE_TEST_SUITE_P(Power, TugOfWarTest,
                         ::testing::Values(TugCase{0.5f, true}, TugCase{1.0f, true},
                                           TugCase{0.49f, false}, TugCase{0.0f, false}));

TEST_F(GrapplingGunTest, GrabbingTheHostMidFlightReelsTheHookHome) {
  MakeDuel();
  weapon->Shoot();
  h.StepSeconds(1.0);
  Grab(host.spine);
  EXPECT_TRUE(gun->pullHook);
  // After one second the hook is some 2.2 units out; at 20 units per second it is home in about
  // 0.11 s, well within the half second waited below.
  EXPECT_FLOAT_EQ(gun->moveSpeed, 20.0f);
  EXPECT_EQ(hookCtrl->Phase(), HookPhase::OnGun) << "no longer grabbable";
  EXPECT_FALSE(hookCtrl->boxCollider->enabled());
  h.StepSeconds(0.5);
  EXPECT_FALSE(gun->HookOut());
  EXPECT_FALSE(hose->activeSelf());
  EXPECT_EQ(gun->hook->transform().parent(), &meshRoot->transform());
  EXPECT_EQ(gameManager->gameState, GameState::Play);
}

TEST_F(GrapplingGunTest, AHostGoneLimpDuringTheTugOfWarEndsItAndFreesThePlayer) {
  MakeDuel();
  weapon->Shoot();
  h.StepSeconds(1.0);
  RopeAndWrap();
  h.StepSeconds(1.0);
  host.ctrl->TakeHitByCollider(false);  // struck by a thrown body
  // The tug of war was one second old, so this wait runs past its 3 s end. With no taps holding up
  // the bar, a decision still pending would show up as a lost level.
  h.StepSeconds(3.0);
  EXPECT_TRUE(player->Controllable);
  EXPECT_FALSE(hud->powerSlider->activeSelf());
  EXPECT_EQ(gameManager->gameState, GameState::Play) << "the cut tug of war loses nothing";
  EXPECT_FALSE(gun->HookOut());
}

TEST_F(GrapplingGunTest, ASecondShotWhileTheHookIsOutIsIgnored) {
  MakeDuel();
  weapon->Shoot();
  h.StepSeconds(1.0);
  const glm::vec3 flying = HookAt();
  weapon->Shoot();
  h.Step();
  // The hook flies towards smaller z, so a smaller value proves progress; a restart would have put
  // it back near 10.
  EXPECT_LT(HookAt().z, flying.z) << "still on its way, not restarted";
  EXPECT_EQ(gun->target.get(), &player->transform());

  Grab(host.spine);
  h.StepSeconds(0.6);
  ASSERT_FALSE(gun->HookOut());
  // The grab left the host limp, so it is put back on its feet before it fires again.
  host.ctrl->StandUp();
  weapon->Shoot();
  EXPECT_TRUE(gun->HookOut()) << "home again, it fires again";
}

TEST_F(GrapplingGunTest, LettingGoBeforeTheBandIsFullLeavesTheHookFlying) {
  MakeDuel();
  weapon->Shoot();
  h.StepSeconds(0.5);
  SendTouchDown(*hookCtrl);
  EXPECT_TRUE(player->RopeOut());
  // Unlike in RopeAndWrap, wrapped is never set, so this release ends the grab without starting a
  // tug of war.
  SendTouchUp(*hookCtrl);
  EXPECT_FALSE(player->RopeOut()) << "the rope comes back";
  EXPECT_TRUE(hookCtrl->Controllable());
  EXPECT_TRUE(gun->moveToTarget);
  EXPECT_FALSE(gun->pullAndPush);
}

TEST_F(GrapplingGunTest, TouchesOutsidePlayDoNothingButTheHookFliesOn) {
  MakeDuel();
  weapon->Shoot();
  gameManager->gameState = GameState::Pause;
  SendTouchDown(*hookCtrl);
  EXPECT_FALSE(player->RopeOut());
  const glm::vec3 before = HookAt();
  h.StepSeconds(0.5);
  // Half a second of flight covers about 1.1 units, so 0.8 leaves some margin.
  EXPECT_LT(HookAt().z, before.z - 0.8f);
}

// A Gun enemy that cannot duel is named once and fights bare-handed.
struct BrokenGun {
  // Becomes the test's name suffix through the lambda below, so it must be unique and made of
  // letters and digits.
  const char* what;
  DuelSetup setup;
  const char* complaint;
};

class BrokenGunTest : public DuelWorld, public ::testing::WithParamInterface<BrokenGun> {};

TEST_P(BrokenGunTest, IsNamedOnceAndFightsBareHanded) {
  // Starts before MakeDuel, since the complaint is raised while the duel is being set up.
  sky::LogCapture log;
  MakeDuel(GetParam().setup);
  // One error in total, and the host's name and the complaint are each found once, so both must
  // stand in that same line.
  EXPECT_EQ(log.Count(sky::LogLevel::Error), 1) << log.Text();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "Gun enemy 'Enemy'"), 1) << log.Text();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, GetParam().complaint), 1) << log.Text();
  EXPECT_EQ(host.ctrl->enemyType, EnemyType::Normal);
}

// Each row takes away a single part and leaves the others in place, so the complaint can be tied
// to that part.
INSTANTIATE_TEST_SUITE_P(
    Missing, BrokenGunTest,
    ::testing::Values(
        BrokenGun{"NoController", {.gun = {.weaponController = false}}, "no WeaponController"},
        BrokenGun{"NoGun", {.gun = {.gun = false}}, "no GrapplingGun"},
        BrokenGun{"NoHook", {.gun = {.hook = false}}, "no hook"},
        BrokenGun{"NoPowerBar", {.gun = {}, .powerBar = false}, "no power slider"}),
    [](const auto& info) { return std::string(info.param.what); });

// The counterpart to the broken guns: with every part present the enemy keeps its Gun type.
TEST_F(GrapplingGunTest, AWorkingGunRaisesNoComplaint) {
  sky::LogCapture log;
  MakeDuel();
  EXPECT_EQ(log.Count(sky::LogLevel::Error), 0) << log.Text();
  EXPECT_EQ(host.ctrl->enemyType, EnemyType::Gun);
}

}  // namespace
}  // namespace game::testing
