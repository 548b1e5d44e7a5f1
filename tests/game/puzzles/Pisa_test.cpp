// The leaning tower: a release before the wrap completes leaves it standing (the band winds on,
// the next release topples it); a pulled tower falls towards the player and hits every damage
// receiver it enters, swapping its shapes and showing its effect on the first; a tower that
// cannot be roped falls by itself.

#include <glm/geometric.hpp>

#include "../GrabTouch.h"
#include "EncounterWorld.h"
#include "engine/core/Log.h"

namespace game::testing {
namespace {

class PisaTest : public EncounterWorld {
 protected:
  Pisa* Ready(bool withWrapper = true) {
    Pisa* tower = MakeTower(withWrapper);
    Settle();
    platform->EnableControls();
    return tower;
  }
  glm::vec2 ShaftPoint(const Pisa* tower) const {
    return ScreenAt(tower->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
  }
  sky::Collider* Capsule(Pisa* tower) {
    for (sky::Collider* c : Colliders(tower))
      if (c->shape == sky::ColliderShape::Capsule) return c;
    return nullptr;
  }
  sky::Collider* Box(Pisa* tower) {
    for (sky::Collider* c : Colliders(tower))
      if (c->shape == sky::ColliderShape::Box) return c;
    return nullptr;
  }
  static std::vector<sky::Collider*> Colliders(Pisa* tower) {
    std::vector<sky::Collider*> out;
    tower->gameObject().GetComponents(out);
    return out;
  }
};

TEST_F(PisaTest, AnEarlyReleaseLeavesItStandingAndTheNextReleaseTopplesItTowardsThePlayer) {
  Pisa* tower = Ready();
  const glm::vec3 base = tower->transform().position();
  Tap(ShaftPoint(tower));
  EXPECT_FALSE(tower->ropeWrapper->wrapped);
  EXPECT_FALSE(tower->canDamage);
  EXPECT_FALSE(tower->joint->connectedBody);
  h.StepSeconds(0.5);
  EXPECT_TRUE(tower->ropeWrapper->wrapped);  // wound on by itself
  EXPECT_LT(glm::distance(tower->transform().position(), base), 0.05f);

  Tap(ShaftPoint(tower));
  EXPECT_TRUE(tower->canDamage);
  h.Step(2);  // the pull acts in the next physics step
  const glm::vec3 toPlayer = glm::normalize(player->transform().position() - base);
  EXPECT_GT(glm::dot(tower->rigidbody->velocity(), toPlayer), 0.5f);
  h.StepSeconds(3.0);
  const glm::vec3 up = tower->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_LT(up.y, 0.5f);                    // lying
  EXPECT_GT(glm::dot(up, toPlayer), 0.5f);  // its top towards the player
}

TEST_F(PisaTest, APulledTowerHitsEveryReceiverItEntersAndSwapsItsShapesOnTheFirst) {
  Pisa* tower = Ready();
  HitCounter* a = MakeReceiver("EnemyA", {0.0f, 0.5f, 6.0f});
  HitCounter* b = MakeReceiver("EnemyB", {1.0f, 0.5f, 5.0f});
  h.Step();
  // Standing and not pulled: nothing is hit.
  tower->OnTriggerEnter(*a->gameObject().GetComponent<sky::Collider>());
  EXPECT_EQ(a->hits, 0);
  EXPECT_TRUE(Capsule(tower)->enabled());

  tower->canDamage = true;
  tower->OnTriggerEnter(*a->gameObject().GetComponent<sky::Collider>());
  EXPECT_EQ(a->hits, 1);
  EXPECT_TRUE(tower->hitEffect->activeSelf());
  EXPECT_FALSE(Capsule(tower)->enabled());
  EXPECT_TRUE(Box(tower)->enabled());
  tower->hitEffect->SetActive(false);
  tower->OnTriggerEnter(*b->gameObject().GetComponent<sky::Collider>());
  EXPECT_EQ(b->hits, 1);
  EXPECT_FALSE(tower->hitEffect->activeSelf());  // later hits only deal damage
  // The ground has no receiver.
  sky::GameObject* ground = h.scene().Find("Ground");
  ASSERT_NE(ground, nullptr);
  tower->OnTriggerEnter(*ground->GetComponent<sky::Collider>());
  EXPECT_EQ(a->hits + b->hits, 2);
}

TEST_F(PisaTest, AFallenTowerRopedAgainIsPushedAgain) {
  Pisa* tower = Ready();
  tower->ropeWrapper->StartWrap();
  h.StepSeconds(0.3);
  Tap(ShaftPoint(tower));
  ASSERT_TRUE(tower->canDamage);
  h.StepSeconds(3.0);
  tower->rigidbody->SetVelocity(glm::vec3(0.0f));
  tower->ropeWrapper->StartWrap();
  h.StepSeconds(0.3);
  ASSERT_TRUE(tower->ropeWrapper->wrapped);
  SendTouchDown(*tower);
  SendTouchUp(*tower);
  h.Step(2);
  const glm::vec3 toPlayer = player->transform().position() - tower->transform().position();
  EXPECT_GT(glm::dot(tower->rigidbody->velocity(), glm::normalize(toPlayer)), 0.5f);
}

TEST_F(PisaTest, ATowerWithoutAWrapTargetIsNamedAndFallsByItselfWhenThePlayerArrives) {
  sky::LogCapture log;
  Pisa* tower = MakeTower(false);
  Settle();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "Pisa 'Tower' on platform 'Platform': no ropeWrapper"),
            1);
  EXPECT_FALSE(tower->canDamage);
  platform->EnableControls();
  EXPECT_TRUE(tower->canDamage);
  h.StepSeconds(3.0);
  const glm::vec3 up = tower->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_LT(up.y, 0.5f);
}

}  // namespace
}  // namespace game::testing
