// The boss fight on the shipped boss platform: the item cycle from the player's arrival, the walk,
// pick-up and throw by the clips' events, a thrown item that reaches the player, catching and
// throwing back, the player's own items and their replacements, wrapping, spin and dizziness,
// and the health bar down to the boss's death.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "../GrabTouch.h"
#include "../shared/EncounterWorld.h"
#include "engine/ui/UIImage.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/RagdollController.h"
#include "game/rope/RopeWrapper.h"

namespace game::testing {
namespace {

// Follows the loaded platform to its spawner and from there to the BossController that the tests
// act on. A test touches items or the boss with SendTouchDown and SendTouchUp and lets time pass
// with h.Step, h.StepSeconds or StepUntil, whose second argument limits the wait. Items(true)
// gives the player's items and Items(false) the boss's. The pointers kept here are raw, so a test
// that expects an object to be destroyed holds it in a sky::Ref and checks that this turns false.
class BossFight : public EncounterWorld {
 protected:
  explicit BossFight(bool arrived = true) {
    platform = Load("platform_boss_arena", arrived);
    // Each lookup passes a null on, so a platform that fails to load leaves boss null instead of
    // crashing the constructor.
    spawner = platform ? platform->platformSpawner.get() : nullptr;
    sky::Transform* bossTransform = spawner ? spawner->enemy.get() : nullptr;
    boss = bossTransform ? bossTransform->gameObject().GetComponent<BossController>() : nullptr;
  }

  // The item the boss was sent to fetch, once the first cycle has dropped it.
  BossItem* WaitForBossItem(double seconds = 4.0) {
    // Written anew on each check, so the result is null when the time runs out and callers must
    // test it. The default of 4 s leaves room for the 3.5 s before the first drop.
    BossItem* found = nullptr;
    StepUntil(
        [&] {
          const auto items = Items(false);
          found = items.empty() ? nullptr : items.front();
          return found != nullptr;
        },
        seconds);
    return found;
  }

  RopeWrapper* Band() const { return boss->enemy->ropeWrapper.get(); }

  // The rope taken off the boss: released before (false) or after (true) the band is complete.
  void WrapAndRelease(bool complete) {
    SendTouchDown(*boss);
    // Set between touch down and touch up, so the release finds a complete band without the test
    // waiting for the rope to wind.
    if (complete) Band()->wrapped = true;
    SendTouchUp(*boss);
  }

  // glm::yaw comes from an arcsine and stays within -90 to 90 degrees: a half turn about y reads
  // 0, the same as no turn. It suits a check that nothing moved, while the full-wrap test compares
  // quaternions.
  float Yaw() const { return glm::degrees(glm::yaw(boss->transform().rotation())); }

  Platform* platform = nullptr;
  PlatformSpawner* spawner = nullptr;
  BossController* boss = nullptr;
};

TEST_F(BossFight, PlayerItemsLieAtPointsFourAndFiveAndTheBossStandsOnTheFirstPoint) {
  ASSERT_NE(boss, nullptr);
  const auto own = Items(true);
  ASSERT_EQ(own.size(), 2u);
  for (BossItem* item : own) {
    EXPECT_TRUE(item->Controllable);
    EXPECT_EQ(item->hitTarget.get(), boss->head.get());
  }
  EXPECT_EQ(boss->transform().localPosition().z, 9.0f);
  EXPECT_EQ(boss->maxHealth, boss->health);
  EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 1.0f);
}

class BossFightAhead : public BossFight {
 protected:
  // Leaves the player short of the platform, so that the test picks the moment of arrival.
  BossFightAhead() : BossFight(false) {}
};

TEST_F(BossFightAhead, NoItemDropsBeforeThePlayerHasArrived) {
  h.StepSeconds(5.0);
  EXPECT_TRUE(Items(false).empty());
  // The arrival is this assignment alone. The count starts here, and the 5 s already passed do not
  // shorten it: the item has to appear between 3.4 and 3.7 s from now.
  player->currentPlatform = platform;
  h.StepSeconds(3.4);
  EXPECT_TRUE(Items(false).empty()) << "the first item drops 3.5 s after the arrival";
  EXPECT_NE(WaitForBossItem(0.3), nullptr);
}

TEST_F(BossFight, TheBossFetchesItsItemAndAThrowThatReachesThePlayerEndsTheLevel) {
  BossItem* item = WaitForBossItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(boss->Walking());
  EXPECT_EQ(boss->platformSpawner.get(), spawner);
  ASSERT_TRUE(StepUntil([&] { return boss->Holding(); }, 4.0)) << "the PickUp event";
  // While held, the item hangs below the right hand in the hierarchy and so moves with the clip.
  EXPECT_TRUE(item->transform().IsChildOf(*boss->rightHand));
  ASSERT_TRUE(StepUntil([&] { return item->HasThrown; }, 2.0)) << "the Throw event";
  EXPECT_TRUE(item->Controllable);
  EXPECT_LE(item->moveSpeed, 8.0f);
  // Taken while the item is alive, because the raw pointer must not be read once the item is
  // spent.
  const sky::Ref<BossItem> thrown(item);
  // Thrown from close by it still flies 1.6 s: the player can see it coming and reach it.
  EXPECT_FALSE(StepUntil([&] { return gameManager->gameState == GameState::GameOver; }, 1.5));
  ASSERT_TRUE(StepUntil([&] { return gameManager->gameState == GameState::GameOver; }, 4.0));
  h.Step();
  EXPECT_FALSE(thrown) << "spent on the player";
}

TEST_F(BossFight, ACaughtItemFliesBackAtTheHeadHitsAndIsNeverFetchedAgain) {
  BossItem* item = WaitForBossItem();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(StepUntil([&] { return item->HasThrown; }, 6.0));
  h.Step(3);
  SendTouchDown(*item);
  EXPECT_FALSE(item->moveToTarget) << "caught in flight";
  SendTouchUp(*item);
  // The release turns the catch into a throw at the boss: the item can now do damage, and it flies
  // at 25 where the boss's own throw reached 8 at most.
  EXPECT_TRUE(item->Damageable);
  EXPECT_EQ(item->target.get(), boss->head.get());
  EXPECT_FLOAT_EQ(item->moveSpeed, 25.0f);
  // Offers the item to the boss directly; the refusal shows in that it does not start walking.
  boss->SetMoveTarget(&item->transform());
  EXPECT_FALSE(boss->Walking()) << "a thrown item is not fetched again";
  const int before = boss->health;
  const sky::Ref<BossItem> caught(item);
  // The item is destroyed by its hit, so an empty Ref marks the moment to compare the health.
  ASSERT_TRUE(StepUntil([&] { return !caught; }, 2.0));
  EXPECT_EQ(boss->health, before - 1);
  EXPECT_NE(gameManager->gameState, GameState::GameOver);
}

TEST_F(BossFight, AnItemCaughtInsideTheBossHitsItOnRelease) {
  BossItem* own = Items(true).front();
  own->transform().SetPosition(boss->transform().position() + glm::vec3(0.0f, 1.5f, 0.0f));
  h.Step(3);  // the overlap began while the item was harmless
  const int before = boss->health;
  SendTouchDown(*own);
  SendTouchUp(*own);
  const sky::Ref<BossItem> thrown(own);
  // The item already lies inside the boss, so the hit must come from the overlap under way at the
  // release, and within 0.2 s.
  ASSERT_TRUE(StepUntil([&] { return !thrown; }, 0.2));
  EXPECT_EQ(boss->health, before - 1);
}

TEST_F(BossFight, AThrownPlayerItemComesBackAtItsSpotFiveSecondsLaterWhileTheBossLives) {
  BossItem* own = Items(true).front();
  const glm::vec3 spot = own->transform().position();
  SendTouchDown(*own);
  SendTouchUp(*own);
  // With the check after the next wait this brackets the return: one item is left at 4.8 s, two
  // are there at 5.1 s.
  h.StepSeconds(4.8);
  EXPECT_EQ(Items(true).size(), 1u);
  h.StepSeconds(0.3);
  ASSERT_EQ(Items(true).size(), 2u);
  bool atSpot = false;
  for (BossItem* item : Items(true))
    atSpot |= glm::distance(item->transform().position(), spot) < 0.01f;
  EXPECT_TRUE(atSpot);

  // Once the boss is dead a throw brings no replacement, and the item falls where it is.
  BossItem* last = Items(true).front();
  // Thrown while the boss still lives, so what counts for the replacement is whether it lives when
  // the five seconds are up.
  SendTouchDown(*last);
  SendTouchUp(*last);
  while (boss->health > 0) boss->TakeHit();
  h.StepSeconds(6.0);
  // The two are the untouched item and the one just thrown, which was not spent. A replacement
  // would make three.
  EXPECT_EQ(Items(true).size(), 2u);
  EXPECT_FALSE(last->moveToTarget);
}

TEST_F(BossFight, HealthBarFallsPerHitAndTheLastHitKillsTheBossLikeAnEnemy) {
  // With three points each hit takes a third off the bar: 2/3, 1/3, then 0.
  boss->health = boss->maxHealth = 3;
  const sky::Ref<sky::GameObject> bossObject(&boss->gameObject());
  sky::UIImage* bar = boss->healthBar.get();
  boss->TakeHit();
  EXPECT_NEAR(bar->fillAmount, 2.0f / 3.0f, 1e-6f);
  EXPECT_TRUE(boss->Hurt());
  h.StepSeconds(0.7);
  EXPECT_FALSE(boss->Hurt()) << "set back 0.5 s after a hit";
  boss->TakeHit();
  EXPECT_NEAR(bar->fillAmount, 1.0f / 3.0f, 1e-6f);
  // Follows the second hit without a pause, so a boss still reacting to one hit takes the next in
  // full.
  boss->TakeHit();
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
  h.Step();
  EXPECT_FALSE(bossObject);
  for (const auto& e : platform->enemies) EXPECT_NE(e.get(), bossObject.get());
  EXPECT_NE(h.scene().Find("ragdoll_boss"), nullptr) << "the boss's ragdoll takes its place";
}

TEST_F(BossFight, TouchesOnTheBossDoNothingWhileItHoldsAnItemOrReactsToAHit) {
  sky::GameObject* held = h.scene().CreateGameObject("Held");
  // A bare object as target is enough to put the boss into its holding state without a walk or a
  // clip event.
  boss->target = &held->transform();
  boss->SetItemToThrowable();
  ASSERT_TRUE(boss->Holding());
  SendTouchDown(*boss);
  EXPECT_FALSE(boss->Wrapped());
  // Empties the hands first, so that the hit reaction is the only thing left to block the next
  // touch.
  boss->Throw();
  EXPECT_EQ(boss->Phase(), BossPhase::Idle);
  boss->TakeHit();
  SendTouchDown(*boss);
  EXPECT_FALSE(boss->Wrapped()) << "within the hit reaction";
  h.StepSeconds(0.7);
  SendTouchDown(*boss);
  EXPECT_TRUE(boss->Wrapped());
}

TEST_F(BossFight, AnEarlyReleaseSetsTheBossBackWithoutSpinning) {
  const float yaw = Yaw();
  WrapAndRelease(false);
  EXPECT_TRUE((boss->Phase() == BossPhase::Unwrapping));
  // The boss counts as wrapped while it unwraps; the reset falls between 0.2 and 0.3 s after the
  // release.
  h.StepSeconds(0.2);
  EXPECT_TRUE(boss->Wrapped());
  h.StepSeconds(0.1);
  EXPECT_FALSE(boss->Wrapped());
  EXPECT_NEAR(Yaw(), yaw, 0.01f);
  EXPECT_FALSE(boss->dizzyParticle->activeSelf());
}

TEST_F(BossFight, AFullWrapSpinsOneSecondThenDizzyOneSecondFacingFrontThenTheFetchResumes) {
  BossItem* item = WaitForBossItem();
  ASSERT_NE(item, nullptr);
  // A known starting rotation, against which the spin is measured below.
  boss->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  WrapAndRelease(true);
  EXPECT_FALSE(boss->Walking());
  h.StepSeconds(0.5);
  // The dot of two unit quaternions is the cosine of half the angle between them, so below 0.9999
  // means turned by more than about 1.6 degrees. The absolute value is needed because q and -q are
  // the same rotation.
  EXPECT_LT(std::abs(glm::dot(boss->transform().rotation(), glm::quat(1, 0, 0, 0))), 0.9999f)
      << "turning";
  EXPECT_FALSE(boss->dizzyParticle->activeSelf()) << "still spinning";
  // Now 1.1 s after the release: the second of spinning is over and the dizzy one has begun.
  h.StepSeconds(0.6);
  EXPECT_TRUE(boss->dizzyParticle->activeSelf());
  const glm::quat front = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  EXPECT_GT(std::abs(glm::dot(boss->transform().rotation(), front)), 0.9999f);
  EXPECT_TRUE(boss->Wrapped()) << "dizzy";
  h.StepSeconds(1.2);
  EXPECT_FALSE(boss->dizzyParticle->activeSelf());
  EXPECT_FALSE(boss->Wrapped());
  // Either will do, since the boss may have reached the item by now.
  EXPECT_TRUE(boss->Walking() || boss->Holding()) << "back to the item it was fetching";
}

TEST_F(BossFight, AnItemThrownBackThatMeetsAMinionOnItsWayHitsTheMinion) {
  BossItem* own = Items(true).front();
  const glm::vec3 from = own->transform().position();
  const glm::vec3 to = boss->head->position();
  const sky::Prefab* minionPrefab = sky::AssetDatabase::Instance().FindPrefab("enemy_male");
  sky::GameObject* minion = sky::Instantiate(*minionPrefab, &spawner->transform());
  const glm::vec3 middle = (from + to) * 0.5f;
  // Halfway along the straight line to the head, lowered by 1.2 so that the line meets the
  // minion's body and not its origin.
  minion->transform().SetPosition({middle.x, middle.y - 1.2f, middle.z});
  h.Step(2);
  RagdollController* ragdoll = minion->GetComponent<RagdollController>();
  ASSERT_EQ(ragdoll->health, 1) << "enemies on a boss platform";
  const int before = boss->health;
  SendTouchDown(*own);
  SendTouchUp(*own);
  const sky::Ref<BossItem> thrown(own);
  ASSERT_TRUE(StepUntil([&] { return !thrown; }, 2.0));
  EXPECT_EQ(boss->health, before) << "spent on the minion";
  EXPECT_EQ(ragdoll->ragdollState, RagdollState::Dead);
}

}  // namespace
}  // namespace game::testing
