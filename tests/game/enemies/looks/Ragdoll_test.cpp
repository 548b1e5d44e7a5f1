// The spinning ragdoll of a thrown animated enemy: flung sideways or held for its target, the
// body whirling about the root for a second (or until the strike), then dropping freely.

#include <gtest/gtest.h>

#include "LooksWorld.h"
#include "game/core/IDamageable.h"
#include "game/enemies/Ragdoll.h"

namespace game::testing {
namespace {

// Stands in for something that can be struck. It counts the hits instead of reacting, so a second
// strike would show.
class Victim : public sky::Component, public IDamageable {
 public:
  int hits = 0;
  void TakeHit() override { ++hits; }
};

class RagdollTest : public LooksWorld {
 protected:
  // Places the prefab at height 1 with no rotation, so the root's right is world +x. The fields
  // are filled in after instantiation, so callers must step the world only after this returns.
  Ragdoll* Spawn(Direction direction, float reForce, sky::Transform* target = nullptr) {
    sky::GameObject* o =
        sky::Instantiate(*sky::AssetDatabase::Instance().FindPrefab("TestSpinRagdoll"),
                         glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    Ragdoll* r = o->GetComponent<Ragdoll>();
    r->direction = direction;
    r->reForce = reForce;
    r->target = target;
    return r;
  }
  static sky::Transform& Body(Ragdoll* r) { return r->rb->transform(); }
};

struct FlingCase {
  const char* name;
  Direction direction;
  float sideSpeed;  // root's x velocity: right x force 2 x reForce 3
  bool bodyHeld;    // body kinematic while spinning
};

class FlingTest : public RagdollTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(FlingTest, SpinsAboutTheRootForASecondThenTheBodyDrops) {
  const FlingCase c = GetParam();
  Ragdoll* r = Spawn(c.direction, 3.0f);
  h.Step();
  // For Right, 2 x 3 gives +6 along x; Left mirrors it to -6 and None gives no sideways speed.
  EXPECT_NEAR(r->selfRigidbody->velocity().x, c.sideSpeed, 1e-3f);
  EXPECT_EQ(r->rb->isKinematic, c.bodyHeld);

  // 300 degrees per physics step about the root's downward axis: -60 degrees of yaw.
  const glm::vec3 offset = Body(r).position() - r->transform().position();
  const float yaw = std::atan2(offset.x, offset.z);
  h.Step();  // one fixed step per 1/60 s frame at most; read the angle over whole steps
  const glm::vec3 after = Body(r).position() - r->transform().position();
  EXPECT_NEAR(glm::length(glm::vec2(after.x, after.z)), 0.3f, 0.02f) << "orbits, same radius";
  EXPECT_GT(std::abs(std::atan2(after.x, after.z) - yaw), 0.1f) << "turned";
  EXPECT_TRUE(r->spin);
  EXPECT_TRUE(r->tornadoEffect->activeSelf());

  // Together with the two steps above this passes the one-second spin.
  h.StepSeconds(1.0);
  EXPECT_FALSE(r->spin);
  EXPECT_FALSE(r->tornadoEffect->activeSelf());
  EXPECT_TRUE(r->selfRigidbody->isKinematic) << "the root stops";
  EXPECT_FALSE(r->rb->isKinematic) << "the body falls freely";
  const float stoppedX = r->transform().position().x;
  h.StepSeconds(0.3);
  // At the flung speed of 6 the root would cover 1.8 units in this time, so a root still moving
  // cannot pass.
  EXPECT_NEAR(r->transform().position().x, stoppedX, 1e-4f);
}

// None is the odd case: no sideways speed, and the body is left non-kinematic even while it spins.
// The name field becomes the suffix of each generated test.
INSTANTIATE_TEST_SUITE_P(Sides, FlingTest,
                         ::testing::Values(FlingCase{"Right", Direction::Right, 6.0f, true},
                                           FlingCase{"Left", Direction::Left, -6.0f, true},
                                           FlingCase{"None", Direction::None, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollTest, FliesIntoItsTargetAtTwentyAndStrikesItOnce) {
  sky::GameObject* victimObject = h.Create("Victim");
  victimObject->transform().SetPosition({8, 1, 0});
  Victim* victim = victimObject->AddComponent<Victim>();
  // A direction and force are given along with the target to show that the target wins; alone they
  // would give a speed of 6.
  Ragdoll* r = Spawn(Direction::Right, 3.0f, &victimObject->transform());
  h.Step();
  EXPECT_TRUE(r->selfRigidbody->isKinematic) << "the sideways speed has no effect";

  h.StepSeconds(0.2);
  // 20 units a second for 0.2 s is 4, half of the 8 to the victim, so no hit is due yet. The
  // tolerance is slightly more than one frame's travel of 0.33.
  EXPECT_NEAR(r->transform().position().x, 20.0f * 0.2f, 0.4f);
  EXPECT_EQ(victim->hits, 0);
  // The limit keeps the strike at about 0.7 s at the latest, so the ended spin checked below
  // cannot be the one-second timer running out.
  ASSERT_TRUE(StepUntil([&] { return victim->hits > 0; }, 0.5));
  EXPECT_EQ(victim->hits, 1);
  EXPECT_FALSE(r->target);
  EXPECT_FALSE(r->spin) << "the strike ends the spin before its second is up";
  EXPECT_FALSE(r->rb->isKinematic);
  sky::GameObject* spark = h.scene().Find("HitSpark");
  ASSERT_NE(spark, nullptr);
  EXPECT_NEAR(
      glm::distance(spark->transform().position(), r->transform().position() + glm::vec3(0, 1, 0)),
      0.0f, 1e-3f);
  // Long enough for the spark to be gone, and for a repeated strike to show in the count.
  h.StepSeconds(1.1);
  EXPECT_EQ(h.scene().Find("HitSpark"), nullptr);
  EXPECT_EQ(victim->hits, 1);
}

TEST_F(RagdollTest, ATargetGoneMidFlightIsNoTarget) {
  sky::GameObject* victimObject = h.Create("Victim");
  victimObject->transform().SetPosition({8, 1, 0});
  Ragdoll* r = Spawn(Direction::Right, 1.0f, &victimObject->transform());
  // About 2 of the 8 units are flown by now, so the victim is destroyed well before any strike.
  h.StepSeconds(0.1);
  sky::Destroy(victimObject);
  h.Step();
  // Sampled after a step has let the ragdoll meet the missing target. From here it must stay put:
  // it neither flies on nor falls back to the sideways fling, which at force 1 would carry it 0.6
  // units in 0.3 s.
  const glm::vec3 at = r->transform().position();
  h.StepSeconds(0.3);
  EXPECT_LT(glm::distance(r->transform().position(), at), 1e-4f);
  EXPECT_EQ(h.scene().Find("HitSpark"), nullptr);
}

}  // namespace
}  // namespace game::testing
