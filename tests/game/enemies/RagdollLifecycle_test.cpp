// A ragdoll enemy's life: the grab makes it limp and hangs it on the drag handle, the release
// throws and revives it, it stands up again from either side, and it dies (in a death volume or
// from damage) leaving its platform's lists exactly once.

#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "game/enemies/EventHandler.h"

namespace game::testing {
namespace {

using RagdollLifecycleTest = EnemyFixture;

TEST_F(RagdollLifecycleTest, RegistersWithItsPlatformBeforeItsFirstFrame) {
  RagdollEnemy e = MakeRagdoll();
  h.Step();
  // Exactly one entry is wanted in each list, so registering twice would fail as well as not
  // registering.
  EXPECT_EQ(Count(e.root), 1);
  EXPECT_EQ(CountControl(e.ctrl), 1);
  EXPECT_EQ(e.ctrl->platform.get(), platform);
  EXPECT_EQ(e.head->ragdollController.get(), e.ctrl);
  // The wrapper is expected on the part's second child, so the order of a part's children matters.
  EXPECT_EQ(e.head->ropeWrapper.get(),
            e.head->transform().GetChild(1)->gameObject().GetComponent<RopeWrapper>());
  EXPECT_NEAR(e.spine->distToGround, 0.17f, 1e-4f) << "half the spine box's height";
}

TEST_F(RagdollLifecycleTest, GrabGoesLimpOnTheHandleAndReleaseThrowsAndRevives) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});

  Grab(e.head);
  EXPECT_EQ(e.ctrl->Phase(), RagdollPhase::Grabbed);
  EXPECT_EQ(e.ctrl->muscle.get(), &e.head->transform());
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead);
  EXPECT_EQ(e.puppet->transform().parent(), nullptr);
  EXPECT_EQ(e.pose->transform().parent(), nullptr);
  // The joint's connected body is what hangs the ragdoll on the handle; the release has to empty
  // it or the body would stay attached.
  EXPECT_EQ(e.joint->connectedBody.get(), Body(e.head));
  EXPECT_LT(glm::distance(Pos(e.joint), Pos(e.head)), 1e-4f) << "the handle sits on the part";
  EXPECT_TRUE(drag->enabled());
  EXPECT_EQ(drag->indicatorChild.get(), e.root) << "the drag moves the enemy's root";
  EXPECT_TRUE(e.head->ropeWrapperObject->activeSelf());
  // Enabled and controllable are separate states of the drag: the grab enables it at once, but it
  // accepts movement only after the wrap.
  EXPECT_FALSE(drag->controllable) << "no drag before the wrap is complete";

  CompleteWrap(e.head);
  EXPECT_TRUE(drag->controllable);
  EXPECT_EQ(GrabOn(*e.head)->phase(), RopeGrab::Phase::Wrapped);
  // Half a second is well past the tenth of a second after which a hit enemy revives, so a revive
  // left running would show here.
  h.StepSeconds(0.5);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead) << "held limp for as long as the finger";

  Release(e.head);
  EXPECT_TRUE(e.ctrl->HasThrown());
  EXPECT_FALSE(drag->controllable);
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(e.joint->connectedBody);
  EXPECT_TRUE(e.spine->Spin()) << "the landing test starts";
  EXPECT_FALSE(e.head->ropeWrapperObject->activeSelf());
  EXPECT_EQ(GrabOn(*e.head)->phase(), RopeGrab::Phase::Idle);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead);
  // The revive is timed from the release, not from the grab, which is already more than half a
  // second old.
  h.StepSeconds(0.15);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Alive) << "revived in the air";
}

TEST_F(RagdollLifecycleTest, AGrabStartsFromTheBodyWhereverItsRootWasLeft) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});
  Grab(e.head);
  CompleteWrap(e.head);
  Release(e.head);
  // Grabbed again while still down, with the root left up at a drag limit by the last throw.
  e.root->transform().SetPosition(Pos(e.head) + glm::vec3(7.0f, 6.0f, 0.0f));
  // The root now lies about 9.2 units from the head (7 across, 6 up). The grab must bring it to
  // the body before the handle is used, or the joint would drag the ragdoll across that gap.
  Grab(e.head);
  // A second grab leaves the phase at Thrown, so the phase alone can't tell whether a finger is on
  // the enemy; Held() does.
  EXPECT_EQ(e.ctrl->Phase(), RagdollPhase::Thrown) << "down from the throw until it gets up";
  EXPECT_TRUE(e.ctrl->Held());
  EXPECT_LT(glm::distance(e.root->transform().position(), Pos(e.head)), 1e-4f)
      << "the drag starts at the body";
  EXPECT_LT(glm::distance(Pos(e.joint), Pos(e.head)), 1e-4f) << "the handle sits on the part";
}

TEST_F(RagdollLifecycleTest, ReleaseBeforeTheWrapCompletedStillThrows) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});
  Grab(e.hips);
  // One step only and no CompleteWrap, so the release arrives while the rope is still wrapping. If
  // the throw waited for the wrap, the enemy would stay limp on the handle.
  h.Step();
  Release(e.hips);
  EXPECT_TRUE(e.ctrl->HasThrown());
  EXPECT_TRUE(e.spine->Spin());
  h.StepSeconds(0.15);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Alive);
}

TEST_F(RagdollLifecycleTest, TouchesCountOnlyInPlayWithAControllablePlayer) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});

  // The two conditions are tried one at a time: first a controllable player outside play, then
  // play without control.
  gameManager->gameState = GameState::Start;
  Grab(e.head);
  EXPECT_FALSE(e.ctrl->IsDragging());
  gameManager->gameState = GameState::Play;
  player->Controllable = false;
  Grab(e.head);
  EXPECT_FALSE(e.ctrl->IsDragging());
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Alive);
  EXPECT_FALSE(e.head->ropeWrapperObject->activeSelf());

  // The press never grabbed; its release throws nothing, before or after an earlier throw.
  player->Controllable = true;
  Release(e.head);
  EXPECT_FALSE(e.ctrl->HasThrown());
  EXPECT_FALSE(e.spine->Spin());
  Grab(e.head);
  Release(e.head);
  ASSERT_TRUE(e.spine->Spin());
  // Cleared by hand after the real throw, so that a spin seen at the end can come only from the
  // stray release. HasThrown would not do here, since the first throw may still have it set.
  e.spine->SetSpin(false);
  player->Controllable = false;
  Grab(e.hips);
  // Control returns before the release, so the release must be ignored because its press never
  // grabbed, not because control is missing.
  player->Controllable = true;
  Release(e.hips);
  EXPECT_FALSE(e.spine->Spin());
}

TEST_F(RagdollLifecycleTest, AGrabIsLetGoEvenIfThePlayerLostControlMeanwhile) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});
  Grab(e.head);
  CompleteWrap(e.head);
  // Control is needed to start a grab but not to end one. If the release were refused here, the
  // body would hang on the handle with the drag still running.
  player->Controllable = false;  // a pole being lowered, a duel starting
  Release(e.head);
  EXPECT_FALSE(e.joint->connectedBody) << "the body no longer hangs on the handle";
  EXPECT_FALSE(drag->enabled());
  EXPECT_TRUE(e.ctrl->HasThrown());
  EXPECT_FALSE(e.head->ropeWrapperObject->activeSelf());
}

TEST_F(RagdollLifecycleTest, GrabStopsEveryPendingRevive) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});
  // Each hit starts its own revive, so cancelling just the latest would let the other wake the
  // enemy in the player's grip.
  e.hips->Damage(false);
  e.spine->Damage(false);  // two hits: two revives on their way
  h.Step();
  Grab(e.head);
  h.StepSeconds(0.3);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead) << "a held enemy stays limp";
}

// One way of lying and getting up. `poseHeight` is the pose's expected local height on the root
// afterwards.
struct GetUpCase {
  const char* name;
  sky::GetUpSide side;
  EnemyType type;
  float poseHeight;  // armour pieces make the body stand taller on its root
};

class GetUpTest : public EnemyFixture, public ::testing::WithParamInterface<GetUpCase> {};

// The puppet tells the pose's event relay at either get-up moment, as in the enemy templates.
TEST_P(GetUpTest, StandsUpWhereItLiesFromEitherSide) {
  const GetUpCase& c = GetParam();
  RagdollEnemy e = MakeRagdoll({.type = c.type});
  EventHandler* relay = e.pose->AddComponent<EventHandler>();
  // The relay passes the puppet's get-up events on to this controller, which is what ends the
  // knock-down; the counters below only watch the same events.
  relay->ragdollController = e.ctrl;
  int back = 0;
  int front = 0;
  e.puppet->onGetUpBack().Connect([&] { ++back; });
  e.puppet->onGetUpFront().Connect([&] { ++front; });
  h.Step(2);
  const float standingY = e.root->transform().position().y;

  // Knocked over and laid flat 3 units away, face up or face down.
  e.ctrl->SetPhase(RagdollPhase::Thrown);
  // Harmless, so the enemy keeps its health and can get up.
  e.hips->Damage(false);
  // Turning by -90 degrees about x points the body's forward axis straight up, so it lies on its
  // back; +90 points it down.
  const float tilt = c.side == sky::GetUpSide::Back ? -90.0f : 90.0f;
  const glm::quat lying = glm::angleAxis(glm::radians(tilt), glm::vec3(1, 0, 0));
  for (Muscle* part : {e.hips, e.spine, e.head}) {
    // Offsets are taken from a point 1 unit up the standing body, then turned together, so the
    // three parts keep their arrangement. On the back, a part 0.5 above that point ends at (3,
    // 0.2, -0.5).
    const glm::vec3 local = part->transform().position() - glm::vec3(0, 1.0f, 0);
    part->transform().SetPositionAndRotation(glm::vec3(3, 0.2f, 0) + lying * local, lying);
  }
  // Checks the set-up: if the puppet read the other side, the rest would test the wrong get-up.
  ASSERT_EQ(e.puppet->LyingSide(), c.side);

  bool up = false;
  // The loop stops in the frame of the first get-up event, so the checks below see the state the
  // event itself leaves. The 600 frames only keep a failure from running for ever.
  for (int frame = 0; frame < 600 && !up; ++frame) {
    h.Step();
    up = back + front > 0;
  }
  ASSERT_TRUE(up) << "the puppet never got up";
  EXPECT_EQ(c.side == sky::GetUpSide::Back ? back : front, 1);
  EXPECT_FALSE(e.ctrl->IsDragging() || e.ctrl->HasThrown() || e.ctrl->GettingDamage());
  EXPECT_EQ(e.pose->transform().parent(), &e.root->transform());
  EXPECT_EQ(e.puppet->transform().parent(), &e.root->transform());
  const glm::vec3 root = e.root->transform().position();
  EXPECT_NEAR(root.y, standingY, 1e-4f);
  EXPECT_NEAR(root.x, e.pose->transform().position().x, 1e-4f);
  // The bound is looser than the 3 units where the body was laid, because it may shift before it
  // gets up.
  EXPECT_GT(root.x, 2.0f) << "the root comes to where the body lay";
  EXPECT_NEAR(e.pose->transform().localPosition().y, c.poseHeight, 1e-4f);
  EXPECT_EQ(group->FindMember(e.root->transform()) >= 0, true) << "back in the camera group";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, GetUpTest,
    ::testing::Values(GetUpCase{"Back", sky::GetUpSide::Back, EnemyType::Normal, 0.0f},
                      GetUpCase{"Front", sky::GetUpSide::Front, EnemyType::Normal, 0.0f},
                      GetUpCase{"ArmoredBack", sky::GetUpSide::Back, EnemyType::Armored, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollLifecycleTest, DeadEnemyNeverStandsUp) {
  RagdollEnemy e = MakeRagdoll();
  h.Step(2);
  // Detached first, so that the parent check below can tell whether StandUp put the body back.
  e.hips->Damage(false);  // knocked off its root
  e.ctrl->Dead();
  // Two ways back up are tried on the dead enemy: this direct call, and the revive still pending
  // from the hit above.
  e.ctrl->StandUp();
  // Standing up clears this flag, so finding it still set shows that the call did nothing.
  EXPECT_TRUE(e.ctrl->GettingDamage());
  EXPECT_EQ(e.puppet->transform().parent(), nullptr) << "the body stays where it fell";
  h.StepSeconds(0.3);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead) << "the revive stands down";
}

TEST_F(RagdollLifecycleTest, DeathVolumeKillsAtFullHealth) {
  RagdollEnemy e = MakeRagdoll({.health = 9});
  sky::GameObject* volume = h.Create("Water");
  volume->tag = "Death";
  volume->transform().SetPosition({0, -6, 0});
  sky::Collider* trigger = volume->AddComponent<sky::Collider>();
  trigger->isTrigger = true;
  // Centred at y -6 and 4 tall, the volume spans -8 to -4, far below the standing enemy.
  trigger->size = {10, 4, 10};
  sky::GameObject* decoy = h.Create("Mist");
  decoy->transform().SetPosition({0, 1.5f, 0});
  sky::Collider* harmless = decoy->AddComponent<sky::Collider>();
  harmless->isTrigger = true;
  // This one spans y 0.5 to 2.5, around the standing body, so it is touched from the start and
  // differs by its missing tag.
  harmless->size = {4, 2, 4};
  h.Step(5);
  EXPECT_EQ(e.ctrl->ragdollState, RagdollState::Alive) << "only volumes tagged Death kill";

  e.pose->transform().SetPosition({0, -7, 0});  // the pinned parts follow it in
  h.Step(3);
  EXPECT_EQ(e.ctrl->ragdollState, RagdollState::Dead);
  // Death by volume leaves health alone, so ragdollState, not health, tells whether an enemy is
  // dead.
  EXPECT_EQ(e.ctrl->health, 9);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead);
  EXPECT_EQ(Count(e.root), 0);
}

TEST_F(RagdollLifecycleTest, DeadEnemyLeavesTheListsOnceAndIsRemovedTwoSecondsLater) {
  RagdollEnemy a = MakeRagdoll({.position = {-2, 0, 0}, .health = 1});
  RagdollEnemy b = MakeRagdoll({.position = {2, 0, 0}});
  h.Step(2);
  ASSERT_EQ(platform->enemies.size(), 2u);

  a.hips->TakeHit();
  ASSERT_EQ(a.ctrl->ragdollState, RagdollState::Dead);
  // More reach the dead body before it goes: a death volume, a landing, another strike.
  a.ctrl->Dead();
  a.hips->TakeHit();
  // A landing at speed 8 would normally cost health; spin is switched on again so that the landing
  // test runs on the dead body.
  a.spine->SetSpin(true);
  Body(a.spine)->SetVelocity({0, -8, 0});
  a.spine->FixedUpdate();

  ASSERT_EQ(platform->enemies.size(), 1u);
  // The survivor is checked by identity as well as by count, since a repeated removal could take
  // the wrong enemy.
  EXPECT_EQ(platform->enemies[0].get(), b.root);
  EXPECT_EQ(CountControl(a.ctrl), 0);
  EXPECT_EQ(CountControl(b.ctrl), 1);

  // These references turn false once their objects are destroyed, which raw pointers could not
  // show. Puppet and pose are held separately because the hit took them off the root.
  sky::Ref<sky::GameObject> root = a.root, puppet = &a.puppet->gameObject(), pose = a.pose;
  // 1.9 s and then 0.2 s more bracket the removal at two seconds.
  h.StepSeconds(1.9);
  EXPECT_TRUE(root) << "the body lies a while";
  h.StepSeconds(0.2);
  EXPECT_FALSE(root);
  EXPECT_FALSE(puppet) << "the detached body goes with its root";
  EXPECT_FALSE(pose);
  EXPECT_TRUE(b.root->activeInHierarchy());
  EXPECT_EQ(platform->enemies.size(), 1u);
}

TEST_F(RagdollLifecycleTest, LastDeathClearsThePlatformUnlessSomeoneIsLeft) {
  for (const bool hostageLeft : {false, true}) {
    SCOPED_TRACE(hostageLeft ? "a hostage is left" : "nobody is left");
    // The first pass leaves the game Completed, so both the state and the hostages are reset for
    // the second.
    gameManager->gameState = GameState::Play;
    platform->hostages.clear();
    if (hostageLeft) platform->hostages.emplace_back(h.Create("Hostage"));
    RagdollEnemy e = MakeRagdoll({.health = 1});
    Settle({&e});
    platform->player = player;
    e.spine->TakeHit();
    ASSERT_EQ(e.ctrl->ragdollState, RagdollState::Dead);
    h.StepSeconds(0.5);
    EXPECT_EQ(gameManager->gameState, hostageLeft ? GameState::Play : GameState::Completed)
        << "the last platform completes the level once it is cleared";
  }
}

TEST_F(RagdollLifecycleTest, DeathPullsTheRopeBackOnlyFromAHeldEnemy) {
  RagdollEnemy thrown = MakeRagdoll({.position = {-2, 0, 0}});
  RagdollEnemy held = MakeRagdoll({.position = {2, 0, 0}});
  Settle({&thrown, &held});
  // Both enemies share one drag and one player's rope, but each has its own joint. By the time the
  // first dies, the shared ones serve the second.
  Grab(thrown.hips);
  Release(thrown.hips);
  Grab(held.head);
  CompleteWrap(held.head);

  thrown.ctrl->Dead();  // the rope is on another enemy now
  EXPECT_TRUE(player->RopeOut());
  EXPECT_TRUE(drag->enabled());
  EXPECT_EQ(held.joint->connectedBody.get(), Body(held.head));

  held.ctrl->Dead();
  EXPECT_FALSE(drag->enabled()) << "the drag stops";
  EXPECT_FALSE(held.joint->connectedBody) << "the body drops from the handle";
  EXPECT_FALSE(player->RopeOut()) << "the rope comes back";
}

TEST_F(RagdollLifecycleTest, DeathPullsTheRopeBackFromABodyGrabbedAgainBeforeItStoodUp) {
  RagdollEnemy e = MakeRagdoll();
  Settle({&e});
  Grab(e.hips);
  CompleteWrap(e.hips);
  Release(e.hips);
  ASSERT_TRUE(e.ctrl->HasThrown());
  Grab(e.head);  // still down from the throw
  CompleteWrap(e.head);
  // Without this the last check would prove nothing, as a rope that never went out also reads as
  // back.
  ASSERT_TRUE(player->RopeOut());

  // The phase is still Thrown here although the enemy is held, so a death that looked for Grabbed
  // would leave the rope out.
  e.ctrl->Dead();
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(e.joint->connectedBody);
  EXPECT_FALSE(player->RopeOut()) << "the rope comes back at the death, not 2 s later";
}

TEST_F(RagdollLifecycleTest, DestroyedWithoutDyingLeavesTheLists) {
  RagdollEnemy e = MakeRagdoll();
  h.Step(2);
  // No death happens first, so destruction itself must take the enemy off both lists; an entry
  // left behind would still count as an enemy on the platform.
  sky::Destroy(e.root);
  h.Step();
  EXPECT_TRUE(platform->enemies.empty());
  EXPECT_TRUE(platform->controllables.empty());
}

}  // namespace
}  // namespace game::testing
