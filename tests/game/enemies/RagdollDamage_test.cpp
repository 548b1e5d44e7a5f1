// Damage rules of ragdoll enemies: the spine's landing test, item hits by body part, armour and
// boss platforms, and strikes between enemies.

#include <gtest/gtest.h>

#include <cmath>

#include "EnemyFixture.h"
#include "engine/physics/RigidBody.h"

namespace game::testing {
namespace {

// One row of the landing test. `landed` is separate from `expectedLoss` because a soft landing
// also ends the flight: Slow costs nothing yet must clear the spin, while BeyondReach costs
// nothing because no ground was found.
struct LandingCase {
  const char* name;
  float height;  // of the spine above the ground's top
  float speed;
  MuscleType recordedPart;  // grabbed last: a head grab costs double on landing
  // FloorNotGround repeats the height and speed of HeadGrabbed, which lands on layer 9, so its
  // miss can't come from reach.
  int groundLayer;
  int expectedLoss;
  bool landed;
};

class LandingTest : public EnemyFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, SpineLandingCostsHealthAboveThreeUnitsPerSecond) {
  const LandingCase& c = GetParam();
  ground->layer = c.groundLayer;
  RagdollEnemy e = MakeRagdoll({.health = 5});
  h.Step(2);

  // The recorded part is set directly, without a grab, because the landing cost depends on it: at
  // speed 8 a recorded Head loses 2 and a recorded Hip loses 1.
  e.ctrl->muscle = &e.Part(c.recordedPart)->transform();
  e.ctrl->GoLimp();
  e.spine->SetSpin(true);
  // Height and speed are set after the settling steps, and FixedUpdate is called by hand. A whole
  // world step would let gravity change the speed, which matters for rows as close to the limit as
  // 3.0 and 3.05.
  e.spine->transform().SetPosition({0, c.height, 0});
  Body(e.spine)->SetVelocity({0, -c.speed, 0});
  e.spine->FixedUpdate();

  EXPECT_EQ(e.ctrl->health, 5 - c.expectedLoss);
  EXPECT_EQ(e.spine->Spin(), !c.landed) << "the test ends on the ground";
  EXPECT_EQ(e.spinParticle->activeSelf(), !c.landed) << "spins only in the air";
}

// The spine box is 0.34 tall: the ground counts within 0.17 + 1.5 below its centre.
INSTANTIATE_TEST_SUITE_P(
    Speeds, LandingTest,
    ::testing::Values(LandingCase{"Slow", 0.5f, 2.0f, MuscleType::Small, 9, 0, true},
                      LandingCase{"ExactlyThree", 0.5f, 3.0f, MuscleType::Small, 9, 0, true},
                      LandingCase{"JustAboveThree", 0.5f, 3.05f, MuscleType::Small, 9, 1, true},
                      LandingCase{"HeadGrabbed", 0.5f, 8.0f, MuscleType::Head, 9, 2, true},
                      LandingCase{"EdgeOfReach", 1.6f, 8.0f, MuscleType::Hip, 9, 1, true},
                      LandingCase{"BeyondReach", 1.75f, 8.0f, MuscleType::Small, 9, 0, false},
                      LandingCase{"FloorNotGround", 0.5f, 8.0f, MuscleType::Small, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, FlightScreamsOnceAndSpinsTheSpine) {
  RagdollEnemy e = MakeRagdoll();
  h.Step(2);
  e.ctrl->GoLimp();
  e.spine->SetSpin(true);
  e.spine->transform().SetPosition({0, 6, 0});
  h.Step();
  // Read after the step, so that the comparison below covers the one FixedUpdate and not the fall
  // before it.
  const glm::quat before = e.spine->transform().rotation();
  e.spine->FixedUpdate();
  EXPECT_TRUE(e.ctrl->PlayScreamSFX());
  // The spine's body turns about its own down axis (clockwise seen from above) and its joints
  // carry the limbs along; its transform is not turned by hand.
  const sky::RigidBody* body = e.spine->GetComponent<sky::RigidBody>();
  ASSERT_TRUE(body);
  const glm::vec3 down = -e.spine->transform().up();
  EXPECT_NEAR(glm::dot(body->angularVelocity(), down), 15.0f, 1e-3f);
  // The absolute value is needed because q and -q are the same rotation. A dot above 0.9999 allows
  // a turn of about 1.6 degrees; turning the transform by hand at 15 rad/s for 0.02 s would give
  // cos(0.15), about 0.989, and fail.
  EXPECT_GT(std::abs(glm::dot(e.spine->transform().rotation(), before)), 0.9999f);
  // PlayScreamSFX reads as a flag that the scream has been used: true after the airborne update,
  // false again once this call has reset the flight's effects.
  e.ctrl->ChangeActiveOfParticle(false, false);
  EXPECT_FALSE(e.ctrl->PlayScreamSFX()) << "the next flight screams again";
}

// One row of the item hit test. Type and pieces are separate because the remaining pieces protect,
// not the type: ArmourLeft and ArmourGone are both Armored, but only the second loses health.
struct HitCase {
  const char* name;
  EnemyType type;
  bool armorPieces;
  PlatformType platformType;
  MuscleType struck;
  int health;
  int expectedHealth;
};

class ItemHitTest : public EnemyFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ItemHitTest, ItemHitCostsOneOrTwoForAHeadUnlessArmourIsLeft) {
  const HitCase& c = GetParam();
  // Set before the enemy is made, so the row's platform type is in place from the enemy's first
  // frame.
  platform->platformType = c.platformType;
  RagdollEnemy e = MakeRagdoll({.type = c.type, .health = c.health, .armorPieces = c.armorPieces});
  h.Step(2);

  Muscle* part = e.Part(c.struck);
  part->TakeHit();

  EXPECT_EQ(e.ctrl->muscle.get(), &part->transform()) << "the struck part is recorded";
  EXPECT_TRUE(e.ctrl->GettingDamage());
  EXPECT_EQ(e.ctrl->health, c.expectedHealth);
  // Death is derived from the expected health, so exactly zero must count as dead: HeadKills goes
  // from 2 to 0 and dies, while Head goes from 3 to 1 and lives.
  EXPECT_EQ(e.ctrl->ragdollState == RagdollState::Dead, c.expectedHealth <= 0);
  // This holds for each row, including ArmourLeft, where the hit takes no health.
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead) << "a hit knocks the body limp";
}

// BossPlatform strikes the hips, which cost 1 elsewhere, and still expects 5 to drop to 0: on a
// boss platform one hit takes all the health.
INSTANTIATE_TEST_SUITE_P(Rules, ItemHitTest,
                         ::testing::Values(HitCase{"Hips", EnemyType::Normal, false,
                                                   PlatformType::Normal, MuscleType::Hip, 3, 2},
                                           HitCase{"Spine", EnemyType::Normal, false,
                                                   PlatformType::Normal, MuscleType::Spine, 3, 2},
                                           HitCase{"Head", EnemyType::Normal, false,
                                                   PlatformType::Normal, MuscleType::Head, 3, 1},
                                           HitCase{"HeadKills", EnemyType::Normal, false,
                                                   PlatformType::Normal, MuscleType::Head, 2, 0},
                                           HitCase{"ArmourLeft", EnemyType::Armored, true,
                                                   PlatformType::Normal, MuscleType::Head, 3, 3},
                                           HitCase{"ArmourGone", EnemyType::Armored, false,
                                                   PlatformType::Normal, MuscleType::Hip, 3, 2},
                                           HitCase{"BossPlatform", EnemyType::Normal, false,
                                                   PlatformType::Boss, MuscleType::Hip, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, HitEnemyRevivesAfterATenthOfASecond) {
  RagdollEnemy e = MakeRagdoll();
  h.Step(2);
  // The argument false asks for the knock-down without the health cost.
  e.hips->Damage(false);
  EXPECT_EQ(e.ctrl->health, 3) << "a harmless strike still knocks it over";
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead);
  EXPECT_EQ(e.puppet->transform().parent(), nullptr) << "the body leaves the root while limp";
  EXPECT_EQ(e.pose->transform().parent(), nullptr);
  // The two waits bracket the revive: still limp at 0.05 s, alive by 0.15 s in total.
  h.StepSeconds(0.05);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Dead);
  h.StepSeconds(0.1);
  EXPECT_EQ(e.puppet->state, sky::PuppetState::Alive);
}

// One row of the strike test. `expectedLoss` is the cost for an ordinary part; the test strikes
// the head and doubles it.
struct StrikeCase {
  const char* name;
  bool thrown;       // false: swung while still held
  float speed;       // of the striker's spine as the physics step begins
  float speedAfter;  // as the contact is reported, once the step has resolved it
  int expectedLoss;
};

class StrikeTest : public EnemyFixture, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, HeldStrikesNeedTenThrownOnesThree) {
  const StrikeCase& c = GetParam();
  RagdollEnemy striker = MakeRagdoll({.position = {-2, 0, 0}});
  RagdollEnemy victim = MakeRagdoll({.position = {2, 0, 0}});
  h.Step(2);
  // The phase picks the threshold. A speed of 4 hurts when Thrown, where 3 is the limit, while 9
  // does nothing when Grabbed, where 10 is.
  striker.ctrl->SetPhase(c.thrown ? RagdollPhase::Thrown : RagdollPhase::Grabbed);
  striker.ctrl->GoLimp();
  Body(striker.spine)->SetVelocity({c.speed, 0, 0});
  // The spine gets its update while it still has the speed from before the contact. Skip it and
  // the StoppedDead rows would offer only the slowed speed, 1.0 or 0.5, which is below either
  // threshold.
  striker.spine->FixedUpdate();
  Body(striker.spine)->SetVelocity({c.speedAfter, 0, 0});

  // The contact is made by hand: the enemies stand 4 units apart and needn't touch. Its object is
  // the part that was struck.
  sky::Collision contact;
  contact.gameObject = &victim.head->gameObject();
  striker.head->OnCollisionEnter(contact);  // any part strikes; the spine's speed decides

  EXPECT_EQ(victim.ctrl->health, 3 - 2 * c.expectedLoss) << "a head struck costs double";
  EXPECT_TRUE(victim.ctrl->GettingDamage()) << "struck and knocked over even when unharmed";
  EXPECT_EQ(striker.ctrl->health, 3);
}

// Each StoppedDead row repeats the starting speed of its Fast row and changes only the speed after
// the contact, so the loss must stay the same.
INSTANTIATE_TEST_SUITE_P(Speeds, StrikeTest,
                         ::testing::Values(StrikeCase{"HeldSlow", false, 9.0f, 9.0f, 0},
                                           StrikeCase{"HeldFast", false, 10.5f, 10.5f, 1},
                                           StrikeCase{"HeldStoppedDead", false, 10.5f, 1.0f, 1},
                                           StrikeCase{"ThrownSlow", true, 2.5f, 2.5f, 0},
                                           StrikeCase{"ThrownFast", true, 4.0f, 4.0f, 1},
                                           StrikeCase{"ThrownStoppedDead", true, 4.0f, 0.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, StrikesOnItselfOnAnEnemyAlreadyHitOrFromAStandingEnemyDoNothing) {
  RagdollEnemy striker = MakeRagdoll({.position = {-2, 0, 0}});
  RagdollEnemy victim = MakeRagdoll({.position = {2, 0, 0}});
  h.Step(2);
  striker.ctrl->SetPhase(RagdollPhase::Thrown);
  striker.ctrl->GoLimp();
  Body(striker.spine)->SetVelocity({20, 0, 0});
  // The struck part belongs to the striker's own ragdoll, as when its limbs knock together in
  // flight.
  sky::Collision own;
  own.gameObject = &striker.hips->gameObject();
  striker.head->OnCollisionEnter(own);
  EXPECT_FALSE(striker.ctrl->GettingDamage());
  EXPECT_EQ(striker.ctrl->health, 3);

  // Set by hand to stand for a victim that is already down from an earlier hit; a second strike
  // must not cost it more health.
  victim.ctrl->SetGettingDamage(true);
  sky::Collision other;
  other.gameObject = &victim.hips->gameObject();
  striker.head->OnCollisionEnter(other);
  EXPECT_EQ(victim.ctrl->health, 3);

  // Cleared so that the earlier hit can't be what blocks the last strike, and so that the final
  // check can tell whether a new hit was recorded.
  victim.ctrl->SetGettingDamage(false);
  striker.ctrl->SetPhase(RagdollPhase::Standing);  // stood up again
  striker.head->OnCollisionEnter(other);
  EXPECT_EQ(victim.ctrl->health, 3);
  EXPECT_FALSE(victim.ctrl->GettingDamage());
}

}  // namespace
}  // namespace game::testing
