// A ragdoll enemy's run and punch after its attack delay, a gun enemy's turn and shot, and Stop
// cancelling whatever attack is still waiting.

#include <cmath>

#include <gtest/gtest.h>

#include "LooksWorld.h"

namespace game::testing {
namespace {

using RagdollMovementTest = LooksWorld;

// Only the heading counts here: y is dropped before normalising, so a slope between two objects
// adds nothing to the angle. The result is unsigned, from 0 to pi; (0,0,1) against (1,0,0) gives a
// dot of 0 and about 1.571. Rounding can push the dot just past 1, where acos returns NaN, hence
// the clamp.
float YawBetween(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 u = glm::normalize(glm::vec2(a.x, a.z));
  const glm::vec2 v = glm::normalize(glm::vec2(b.x, b.z));
  return std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f));
}

TEST_F(RagdollMovementTest, StartsAfterItsDelayRunsAndPunchesFromUnderFour) {
  RagdollMover m = MakeMover({0, 0, 0});
  h.Step();
  EXPECT_FLOAT_EQ(m.movement->defaultSpeed, 4.0f);
  m.movement->Attack(0.3f);
  // 0.25 s falls short of the 0.3 s delay; the further 0.1 s below passes it.
  h.StepSeconds(0.25);
  EXPECT_FALSE(m.movement->attack);
  EXPECT_FALSE(m.agent->enabled());
  h.StepSeconds(0.1);
  EXPECT_TRUE(m.movement->attack);
  EXPECT_TRUE(m.movement->look);
  EXPECT_TRUE(m.agent->enabled());
  EXPECT_EQ(m.Action(), 1);

  ASSERT_TRUE(StepUntil([&] { return gameManager->gameState == GameState::GameOver; }, 5.0));
  EXPECT_LT(ToPlayer(m.root), 4.0f);
  // The lower bound catches an enemy that runs on into the player before punching.
  EXPECT_GT(ToPlayer(m.root), 3.5f);
  EXPECT_FALSE(m.movement->attack);
  EXPECT_FALSE(m.agent->enabled());
  EXPECT_EQ(m.Action(), 1) << "back to idle only 0.1 s after the punch";
  h.StepSeconds(0.12);
  EXPECT_EQ(m.Action(), 0);
}

TEST_F(RagdollMovementTest, StopCancelsEveryAttackStillWaitingAndSwitchesTheAnimatorOff) {
  RagdollMover m = MakeMover({0, 0, 0});
  h.Step();
  m.movement->Attack(0.5f);
  m.movement->Attack(0.2f);  // only this one is the attackCoroutine
  m.movement->Stop();
  EXPECT_FALSE(m.animator->enabled());
  // Longer than both delays, so either attack, had it survived Stop, would have set the flag by
  // now.
  h.StepSeconds(0.7);
  EXPECT_FALSE(m.movement->attack);
  EXPECT_FALSE(m.agent->enabled());

  m.movement->Attack(0.0f);  // a revived enemy attacks again: the animation comes back
  h.Step(2);
  EXPECT_TRUE(m.movement->attack);
  EXPECT_TRUE(m.animator->enabled());
  EXPECT_EQ(m.Action(), 1);
}

TEST_F(RagdollMovementTest, PlatformDisablingControlStopsTheRun) {
  RagdollMover m = MakeMover({0, 0, 0});
  h.Step();
  m.movement->Attack(0.0f);
  h.StepSeconds(0.5);
  const float before = ToPlayer(m.root);
  // The enemy starts 12 units away. Without this check the later comparison would also pass for
  // one that never ran.
  EXPECT_LT(before, 11.5f);
  platform->DisableControls();
  EXPECT_FALSE(m.movement->attack);
  h.StepSeconds(0.5);
  EXPECT_NEAR(ToPlayer(m.root), before, 0.05f);
}

TEST_F(RagdollMovementTest, GunEnemyTurnsAtThreeRadiansASecondAndShootsAQuarterSecondAfterFacing) {
  RagdollMover m = MakeMover({0, 0, 0}, EnemyType::Gun);
  h.Step();
  const glm::vec3 toPlayer = player->transform().position() - m.mesh->position();
  m.mesh->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // side on
  // A player still walking in is not aimed at: the gunner waits for it to stand on its island.
  player->currentPlatform = platform;
  player->MoveToGun(&h.Create("Far")->transform());  // walking in
  m.movement->Attack(0.0f);
  h.StepSeconds(0.5);
  EXPECT_FALSE(m.movement->look);
  EXPECT_EQ(m.Action(), 0);
  player->Stop();
  ASSERT_TRUE(StepUntil([&] { return m.movement->look; }, 0.1));
  EXPECT_EQ(m.Action(), 1);
  // Measured only once aiming has begun, so the wait for the player is not counted as turning
  // time.
  const float start = YawBetween(m.mesh->forward(), toPlayer);

  h.StepSeconds(0.25);
  const float turned = start - YawBetween(m.mesh->forward(), toPlayer);
  // 3 rad/s for 0.25 s is 0.75 rad; the tolerance is a little over one frame's turn of 0.05.
  EXPECT_NEAR(turned, 0.75f, 0.06f) << "3 rad/s";
  ASSERT_TRUE(StepUntil([&] { return !m.movement->look; }, 1.0));
  EXPECT_LT(YawBetween(m.mesh->forward(), toPlayer), 1e-2f);
  EXPECT_FALSE(m.agent->enabled()) << "a gun enemy never runs";
  // 0.2 s after facing is still before the quarter-second shot, and 0.3 s is after it.
  h.StepSeconds(0.2);
  EXPECT_EQ(m.Action(), 1);
  h.StepSeconds(0.1);
  EXPECT_EQ(m.Action(), 2);

  // Cleared by hand so that the 2 expected below can only come from the second attack.
  m.animator->SetInteger("Action", 0);
  m.movement->Attack(0.0f);  // again: re-aims (already facing) and shoots again
  h.StepSeconds(0.3);
  EXPECT_EQ(m.Action(), 2);
  EXPECT_NEAR(ToPlayer(m.root), 12.0f, 1e-3f);
}

TEST_F(RagdollMovementTest, EverythingFreezesOutsidePlay) {
  RagdollMover m = MakeMover({0, 0, 0}, EnemyType::Gun);
  h.Step();
  m.mesh->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  player->currentPlatform = platform;  // standing on the gunner's island
  m.movement->Attack(0.0f);
  gameManager->gameState = GameState::Pause;
  const glm::quat before = m.mesh->rotation();
  h.StepSeconds(0.5);
  // A quaternion and its negative are the same rotation, so the absolute dot is compared; near 1
  // means no turn.
  EXPECT_GT(std::abs(glm::dot(before, m.mesh->rotation())), 0.99999f);
  EXPECT_TRUE(m.movement->look);
}

}  // namespace
}  // namespace game::testing
