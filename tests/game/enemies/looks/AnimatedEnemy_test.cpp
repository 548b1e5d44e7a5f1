// An animated enemy waits until its platform enables it, runs at the player and punches it (the
// level is lost, the other normal enemies of the platform stand still); grabbed, it hangs limp
// and is either sent running again or thrown to its death into a spinning ragdoll.

#include <gtest/gtest.h>

#include "../../GrabTouch.h"
#include "LooksWorld.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Ragdoll.h"

namespace game::testing {
namespace {

using AnimatedEnemyTest = LooksWorld;

// The enemy starts at the origin and the player stands at z = -12, so an unchanged distance of 12
// means it has not moved. The controller keeps the configured 3.5 in startSpeed and holds the
// agent at speed 0 until it is let go.
TEST_F(AnimatedEnemyTest, WaitsStillUntilEnabledThenRunsWithinThreeTenths) {
  AnimatedEnemy e = MakeAnimated({0, 0, 0});
  h.Step(2);
  EXPECT_EQ(platform->controllables.size(), 1u);
  EXPECT_FLOAT_EQ(e.ctrl->startSpeed, 3.5f);
  EXPECT_FLOAT_EQ(e.agent->speed, 0.0f) << "stopped before its first frame";
  EXPECT_EQ(e.Action(), 0);
  h.StepSeconds(1.0);
  EXPECT_NEAR(ToPlayer(e.root), 12.0f, 1e-3f) << "nobody runs before the platform enables it";

  platform->EnableControls();
  EXPECT_FALSE(e.ctrl->canControl);
  // EnableControls leaves canControl false at first, since the start is delayed. 0.32 s is just
  // past the three tenths allowed for it, so the checks below see the enemy already running.
  h.StepSeconds(0.32);
  EXPECT_TRUE(e.ctrl->canControl);
  EXPECT_TRUE(e.ctrl->attack);
  EXPECT_FLOAT_EQ(e.agent->speed, 3.5f);
  EXPECT_EQ(e.Action(), 1);
  // While it runs, the body stays a kinematic child of the root, so moving the root carries it
  // along. A grab breaks exactly this link.
  EXPECT_EQ(e.body->parent(), &e.root->transform());
  EXPECT_TRUE(e.bodyRb->isKinematic);
}

TEST_F(AnimatedEnemyTest, ReachingThePlayerPunchesEndsTheLevelAndStopsTheOthers) {
  // The runner has 8 units to the player and punches inside 3, so it covers a little over 5, about
  // 1.5 s at speed 3.5. The slow one starts almost 21 away and covers at most 3 units in the 6 s
  // allowed, so the punch can only come from the runner.
  AnimatedEnemy runner = MakeAnimated({0, 0, -4});
  AnimatedEnemy slow = MakeAnimated({6, 0, 8}, EnemyType::Normal, 0.5f);
  AnimatedEnemy tip = MakeAnimated({-6, 0, 8}, EnemyType::Tip);
  h.Step(2);
  platform->EnableControls();

  ASSERT_TRUE(StepUntil([&] { return gameManager->gameState == GameState::GameOver; }, 6.0));
  EXPECT_LT(ToPlayer(runner.root), 3.0f);
  EXPECT_GT(ToPlayer(runner.root), 2.5f) << "punches from just under 3, not at the player";
  EXPECT_FALSE(runner.ctrl->attack);
  EXPECT_FALSE(runner.ctrl->player);
  EXPECT_FLOAT_EQ(runner.agent->speed, 0.0f);
  EXPECT_EQ(runner.Action(), 0);

  EXPECT_FALSE(slow.ctrl->attack) << "normal enemies of the platform stand still";
  EXPECT_FALSE(slow.ctrl->player);
  EXPECT_FLOAT_EQ(slow.agent->speed, 0.0f);
  EXPECT_TRUE(tip.ctrl->player) << "only normal enemies are stopped";

  // Taken after the level is lost. Putting the state back to Play shows that the enemy was really
  // stopped and is not just held back while the game is over.
  const glm::vec3 slowAt = slow.root->transform().position();
  gameManager->gameState = GameState::Play;  // even back in play nobody checks again
  h.StepSeconds(1.0);
  EXPECT_LT(glm::distance(slow.root->transform().position(), slowAt), 1e-3f);
}

TEST_F(AnimatedEnemyTest, TipEnemyShowsItsHintsAndNeverRuns) {
  AnimatedEnemy e = MakeAnimated({0, 0, 0}, EnemyType::Tip);
  e.ctrl->tip1 = h.Create("Tip1", e.root);
  e.ctrl->tip2 = h.Create("Tip2", e.root);
  // Both hints start hidden, so an active one later on must have been switched on by the
  // controller.
  e.ctrl->tip1->SetActive(false);
  e.ctrl->tip2->SetActive(false);
  h.Step(2);
  platform->EnableControls();
  h.StepSeconds(1.0);
  EXPECT_TRUE(e.ctrl->tip1->activeSelf());
  EXPECT_FALSE(e.ctrl->attack);
  EXPECT_NEAR(ToPlayer(e.root), 12.0f, 1e-3f);

  SendTouchDown(*e.ctrl);
  // Setting the flag by hand stands in for winding the band to its end. The next drag then sees a
  // complete wrap and swaps the first hint for the second, and letting go hides that one too.
  e.wrapper->wrapped = true;
  SendTouchDrag(*e.ctrl);
  EXPECT_FALSE(e.ctrl->tip1->activeSelf());
  EXPECT_TRUE(e.ctrl->tip2->activeSelf());
  SendTouchUp(*e.ctrl);
  EXPECT_FALSE(e.ctrl->tip2->activeSelf());
}

TEST_F(AnimatedEnemyTest, GrabHangsTheBodyAndAnEarlyReleaseSendsItRunningAgain) {
  AnimatedEnemy e = MakeAnimated({0, 0, 0});
  h.Step(2);
  platform->EnableControls();
  // Longer than the start delay, so the grab interrupts an enemy that is already running and the
  // release has a run to go back to.
  h.StepSeconds(0.35);
  e.wrapper->limit = 1e6f;  // the grab wakes the band; this one stays far from full

  SendTouchDown(*e.ctrl);
  EXPECT_TRUE(e.wrapper->gameObject().activeSelf()) << "the band winds from the grab on";
  EXPECT_EQ(e.ctrl->dragController.get(), drag);
  EXPECT_EQ(drag->indicatorChild.get(), e.root);
  EXPECT_TRUE(drag->enabled());
  EXPECT_FALSE(drag->controllable) << "dragging waits for the complete wrap";
  // The grab cuts the body loose from the root and hands it to physics, while the agent is
  // switched off so that nothing steers the root meanwhile.
  EXPECT_EQ(e.body->parent(), nullptr);
  EXPECT_FALSE(e.bodyRb->isKinematic);
  EXPECT_FALSE(e.agent->enabled());
  EXPECT_FALSE(e.ctrl->attack);
  EXPECT_EQ(e.Action(), 2);
  EXPECT_FALSE(e.root->GetComponent<sky::Collider>()->isTrigger) << "solid while held";
  EXPECT_EQ(player->ropeTarget.get(), &e.wrapper->transform());
  EXPECT_EQ(player->handLookTarget.get(), &e.root->transform());

  h.StepSeconds(0.5);  // the loose body drops
  // Read before the release, because letting go puts the body back under the root and moves the
  // root to where the body hung.
  const glm::vec3 bodyAt = e.body->position();
  SendTouchUp(*e.ctrl);
  EXPECT_FALSE(drag->enabled());
  EXPECT_EQ(e.body->parent(), &e.root->transform());
  EXPECT_TRUE(e.bodyRb->isKinematic);
  EXPECT_NEAR(e.root->transform().position().x, bodyAt.x, 1e-4f);
  // Only the sideways place comes from the body. The height goes back to startY, or the enemy
  // would run on at whatever height the body had dropped to.
  EXPECT_NEAR(e.root->transform().position().y, e.ctrl->startY, 1e-4f);
  EXPECT_TRUE(e.ctrl->attack);
  EXPECT_EQ(e.Action(), 1);
  // Destroyed objects go with the next step, so a release wrongly taken as a kill would show here.
  h.Step();
  EXPECT_TRUE(e.root->activeInHierarchy()) << "still alive";
}

struct ThrowCase {
  const char* name;
  float bodyX;  // where the held body is at release; the root stays at x = 0
  Direction direction;
  int target;  // index of the other enemy that becomes the target, -1 for none
};

class ThrowTest : public LooksWorld, public ::testing::WithParamInterface<ThrowCase> {};

// Others at x = -2, -6 and +5, listed in that order: the last one on the side in list order wins,
// not the nearest.
TEST_P(ThrowTest, WrappedReleaseDiesIntoASpinningRagdollFlungAtTheLastEnemyOnThatSide) {
  const ThrowCase c = GetParam();
  AnimatedEnemy self = MakeAnimated({0, 0, 0});
  AnimatedEnemy others[] = {MakeAnimated({-2, 0, 4}), MakeAnimated({-6, 0, 4}),
                            MakeAnimated({5, 0, 4})};
  h.Step(2);
  // With their agents off, the others keep x = -2, -6 and 5, on which the expected target index
  // rests.
  for (AnimatedEnemy& o : others) o.agent->SetEnabled(false);  // they stand where they are
  self.ctrl->EnableControl();
  h.StepSeconds(0.35);
  self.agent->SetEnabled(false);
  // The enemy has already run a little toward the player, so its place is read now and not assumed
  // to be the origin.
  const glm::vec3 rootAt = self.root->transform().position();

  SendTouchDown(*self.ctrl);
  // The wrap is declared complete by hand. The drag that follows is what makes the drag controller
  // controllable, and a release after a complete wrap kills instead of sending the enemy running.
  self.wrapper->wrapped = true;
  SendTouchDrag(*self.ctrl);
  EXPECT_TRUE(drag->controllable);
  self.body->SetPosition({rootAt.x + c.bodyX, 1.0f, rootAt.z});
  // Refs turn null when their object is destroyed, whereas the raw pointers in self would dangle
  // after the next step.
  const sky::Ref<EnemyController> thrown(self.ctrl);
  const sky::Ref<sky::GameObject> body(&self.body->gameObject());
  const glm::vec3 bodyAt = self.body->position();
  SendTouchUp(*self.ctrl);

  // The enemy is still readable here although it has died, because its object is freed only in the
  // step further down. Checks through self have to stay above that step.
  EXPECT_EQ(self.enemy->direction, c.direction);
  if (c.target < 0) {
    EXPECT_FALSE(self.enemy->ragdollTarget);
  } else {
    EXPECT_EQ(self.enemy->ragdollTarget.get(), &others[c.target].root->transform());
    // The throw force is the distance the body was pulled from the root. In the Left case that is
    // 2 across and 1 up, about 2.24 with the root at height 0.
    EXPECT_NEAR(self.enemy->reForce, glm::distance(bodyAt, rootAt), 1e-4f);
  }
  EXPECT_EQ(std::count(platform->enemies.begin(), platform->enemies.end(),
                       sky::Ref<sky::GameObject>(self.root)),
            0);
  Ragdoll* spinning = h.scene().FindObjectOfType<Ragdoll>();
  ASSERT_NE(spinning, nullptr);
  EXPECT_EQ(spinning->direction, c.direction);
  h.Step();
  EXPECT_FALSE(thrown) << "the thrown enemy is gone";
  EXPECT_FALSE(body) << "its animated body goes with it; the spinning ragdoll takes its place";

  // The spinning body flies into its target, which dies in place; the rest stay. Refs are taken
  // first: the target's object is freed when it dies.
  const sky::Ref<sky::GameObject> roots[] = {others[0].root, others[1].root, others[2].root};
  h.StepSeconds(1.0);
  // Each other enemy must still be listed exactly once unless it was the target. With a target of
  // -1 no index matches, so all three have to remain.
  for (int i = 0; i < 3; ++i) {
    const bool listed =
        std::count(platform->enemies.begin(), platform->enemies.end(), roots[i]) == 1;
    EXPECT_EQ(listed, i != c.target) << "enemy " << i;
  }
}

// The throw goes against the pull, as with a slingshot. A body held at x = 2 flies left, where -2
// and -6 both qualify and the later entry, index 1, wins. Held at -3 it flies right to index 2 at
// x = 5. An offset of 0.9 is too small to pick a side, so there is no target.
INSTANTIATE_TEST_SUITE_P(Sides, ThrowTest,
                         ::testing::Values(ThrowCase{"Left", 2.0f, Direction::Left, 1},
                                           ThrowCase{"Right", -3.0f, Direction::Right, 2},
                                           ThrowCase{"NoSide", 0.9f, Direction::None, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatedEnemyTest, AHitKillsItInPlaceIntoAPlainRagdoll) {
  AnimatedEnemy e = MakeAnimated({1, 0, 2});
  h.Step(2);
  const glm::vec3 at = e.root->transform().position();
  static_cast<IDamageable*>(e.ctrl)->TakeHit();
  // The first blow already takes the enemy off the platform's lists, but its object lives until
  // the next step, so this second call is still valid. It must not spawn another ragdoll.
  static_cast<IDamageable*>(e.ctrl)->TakeHit();  // a second blow in the same frame
  EXPECT_TRUE(platform->enemies.empty());
  EXPECT_TRUE(platform->controllables.empty());
  sky::GameObject* body = h.scene().Find("PlainRagdoll");
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(glm::distance(body->transform().position(), at), 0.0f, 1e-4f);
  int bodies = 0;
  // The plain template has a single rigid body, on its root, so counting bodies by that name
  // counts the spawned ragdolls.
  for (const sky::RigidBody* b : h.scene().FindObjectsOfType<sky::RigidBody>()) {
    bodies += b->gameObject().name == "PlainRagdoll";
  }
  EXPECT_EQ(bodies, 1);
}

TEST_F(AnimatedEnemyTest, TriggerStateSwitchesBothColliders) {
  AnimatedEnemy e = MakeAnimated({0, 0, 0});
  h.Step();
  // MakeAnimated builds both colliders as triggers, so going to solid first and back afterwards
  // shows a real change in each direction.
  e.ctrl->ChangeTriggerState(false);
  EXPECT_FALSE(e.root->GetComponent<sky::Collider>()->isTrigger);
  EXPECT_FALSE(e.body->gameObject().GetComponent<sky::Collider>()->isTrigger);
  e.ctrl->ChangeTriggerState(true);
  EXPECT_TRUE(e.root->GetComponent<sky::Collider>()->isTrigger);
  EXPECT_TRUE(e.body->gameObject().GetComponent<sky::Collider>()->isTrigger);
}

}  // namespace
}  // namespace game::testing
