// Items and obstacles on their drag handles: grabbed through the real touch dispatch, live only
// once the band is complete, thrown with the finger's speed, flying at the nearest enemy, and
// spending themselves on one damage receiver.

#include <glm/geometric.hpp>

#include "DragWorld.h"
#include "engine/scene/Scene.h"

namespace game::testing {
namespace {

class Throwables : public DragWorld {
 protected:
  // Touch down on the thing, then hold still until its band clicks and the drag captures.
  template <class T>
  glm::vec2 GrabUntilWrapped(T* thing) {
    const glm::vec2 finger = ScreenOf(thing);
    h.TouchDown(finger);
    h.Step();
    for (int i = 0; i < 30 && !thing->ropeWrapper->wrapped; ++i) h.Step();
    EXPECT_TRUE(thing->ropeWrapper->wrapped);
    h.Step();  // the touch handler sees the complete band; the drag captures here
    return finger;
  }

  // Moves the finger by `perFrame` screen widths each frame for `frames` frames.
  glm::vec2 Swipe(glm::vec2 finger, glm::vec2 perFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
      finger += Travel(perFrame.x, perFrame.y);
      h.TouchMove(finger);
      h.Step();
    }
    return finger;
  }

  bool Listed(const IControllable* thing) const {
    for (const auto& c : platform->controllables) {
      if (c.get() == thing) return true;
    }
    return false;
  }
};

TEST_F(Throwables, DragBecomesLiveOnlyAfterTheWrapCompletes) {
  Item* item = MakeItem();
  DragController* drag = Settle();
  ASSERT_TRUE(item->joint);
  EXPECT_TRUE(Listed(item));
  platform->EnableControls();
  sky::Transform& handle = item->joint->transform();

  glm::vec2 finger = ScreenOf(item);
  h.TouchDown(finger);
  h.Step();
  EXPECT_TRUE(player->RopeOut());
  EXPECT_EQ(player->ropeTarget.get(), &item->ropeWrapper->transform());
  EXPECT_EQ(drag->indicatorChild.get(), &handle.gameObject());
  EXPECT_TRUE(drag->enabled());
  EXPECT_TRUE(item->ropeWrapper->gameObject().activeSelf());

  // While the band grows, finger travel is not counted and the item is not armed.
  const float restX = handle.localPosition().x;
  while (!item->ropeWrapper->wrapped) {
    finger = Swipe(finger, {0.01f, 0.0f}, 1);
    ASSERT_LT(h.scene().clock().frameCount(), 60u);
    if (item->ropeWrapper->wrapped) break;
    EXPECT_FALSE(drag->controllable);
    EXPECT_FALSE(item->canDamage);
    EXPECT_NEAR(handle.localPosition().x, restX, 1e-4f);
  }
  finger = Swipe(finger, {0.0f, 0.0f}, 1);
  EXPECT_TRUE(drag->controllable);
  EXPECT_TRUE(item->canDamage);
  EXPECT_NEAR(handle.localPosition().x, restX, 1e-4f);

  Swipe(finger, {0.005f, 0.0f}, 4);
  EXPECT_NEAR(handle.localPosition().x, restX + 1.2f, 1e-3f);
  h.Step(10);
  EXPECT_NEAR(item->transform().position().x, handle.position().x, 0.1f);
}

TEST_F(Throwables, ReleaseThrowsWithTheFingersVelocity) {
  Item* item = MakeItem();
  DragController* drag = Settle();
  platform->EnableControls();
  glm::vec2 finger = GrabUntilWrapped(item);
  finger = Swipe(finger, {0.0f, 0.01f}, 10);         // lift it clear of the ground first
  const float fingerSpeed = 0.004f * 60.0f * 60.0f;  // 0.004 widths per frame, 60 per width
  finger = Swipe(finger, {0.004f, 0.0f}, 12);
  h.TouchUp(finger);
  h.Step();

  EXPECT_FALSE(item->joint->connectedBody);
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(drag->controllable);
  EXPECT_FALSE(player->RopeOut());
  EXPECT_FALSE(item->moveToTarget);  // armed, but no enemy to fly at: it flies as thrown
  // The handle moves once per 60 Hz frame and physics steps at 50 Hz, so the last step before
  // the release saw one or two frames of travel: the throw leaves at 1.0 or 1.7 times the
  // finger's speed, never slower and never wildly faster.
  const glm::vec3 v = item->rigidbody->velocity();
  EXPECT_GT(v.x, 0.7f * fingerSpeed);
  EXPECT_LT(v.x, 1.8f * fingerSpeed);
  const float releasedAt = item->transform().position().x;
  h.Step(6);
  EXPECT_GT(item->transform().position().x, releasedAt + 0.5f * fingerSpeed * 0.1f);
}

TEST_F(Throwables, ArmedItemFliesAtTheNearestEnemyAndHitsItOnce) {
  Item* item = MakeItem();
  HitCounter* farther = MakeReceiver("Farther", {-2.9f, 0.5f, 8.0f});
  HitCounter* nearer = MakeReceiver("Nearer", {2.6f, 0.5f, 8.0f});
  Settle();
  platform->EnableControls();
  const glm::vec2 finger = GrabUntilWrapped(item);
  h.TouchUp(finger);
  h.Step();

  ASSERT_TRUE(item->moveToTarget);
  EXPECT_EQ(item->target.get(), &nearer->transform());
  EXPECT_TRUE(item->rigidbody->isKinematic);
  const glm::vec3 from = item->transform().position();
  h.Step(3);
  EXPECT_NEAR(glm::distance(item->transform().position(), from), 20.0f * 3.0f / 60.0f, 0.02f);

  sky::Ref<sky::GameObject> itemObject = &item->gameObject();
  sky::Ref<sky::GameObject> handleObject = &item->joint->gameObject();
  for (int i = 0; i < 60 && itemObject; ++i) h.Step();
  EXPECT_FALSE(itemObject);
  EXPECT_FALSE(handleObject);
  EXPECT_EQ(nearer->hits, 1);
  EXPECT_EQ(farther->hits, 0);
  EXPECT_FALSE(Listed(item));
  EXPECT_NE(h.scene().Find("HitEffect"), nullptr);
  h.StepSeconds(1.1);
  EXPECT_EQ(h.scene().Find("HitEffect"), nullptr);
  EXPECT_EQ(nearer->hits, 1);
}

TEST_F(Throwables, AFlyingItemCaughtAgainStopsFlying) {
  Item* item = MakeItem();
  MakeReceiver("Enemy", {-2.9f, 0.5f, 8.0f});
  Settle();
  platform->EnableControls();
  h.TouchUp(GrabUntilWrapped(item));
  h.Step(3);
  ASSERT_TRUE(item->moveToTarget);
  h.TouchDown(ScreenOf(item));
  h.Step();
  EXPECT_FALSE(item->moveToTarget);
  EXPECT_FALSE(item->rigidbody->isKinematic);
  EXPECT_EQ(item->joint->connectedBody.get(), item->rigidbody.get());
}

// A receiver the item already leans on counts only once the item is armed, and then at once:
// contacts are reported when they begin, long before the arming.
TEST_F(Throwables, ContactHurtsOnlyOnceArmed) {
  Item* item = MakeItem({0.0f, 0.35f, 8.0f});
  HitCounter* wall = MakeReceiver("Wall", {0.64f, 0.5f, 8.0f}, false);
  wall->GetComponent<sky::RigidBody>()->SetKinematic(true);
  Settle();
  platform->EnableControls();
  h.Step(10);
  EXPECT_EQ(wall->hits, 0);

  // Dragged only while the band grows: dropped unarmed.
  glm::vec2 finger = ScreenOf(item);
  h.TouchDown(finger);
  h.Step(2);
  h.TouchUp(finger);
  h.Step(10);
  EXPECT_FALSE(item->canDamage);
  EXPECT_FALSE(item->moveToTarget);
  EXPECT_EQ(wall->hits, 0);

  sky::Ref<sky::GameObject> itemObject = &item->gameObject();
  GrabUntilWrapped(item);
  h.Step(3);
  EXPECT_EQ(wall->hits, 1);
  EXPECT_FALSE(itemObject);
}

TEST_F(Throwables, AnItemWhoseTargetIsGoneDropsWhereItIsStillArmed) {
  Item* item = MakeItem();
  HitCounter* enemy = MakeReceiver("Enemy", {2.6f, 0.5f, 8.0f});
  Settle();
  platform->EnableControls();
  h.TouchUp(GrabUntilWrapped(item));
  h.Step(2);
  ASSERT_TRUE(item->moveToTarget);
  const float x = item->transform().position().x;
  h.scene().Destroy(&enemy->gameObject());
  h.Step(2);
  EXPECT_FALSE(item->moveToTarget);
  EXPECT_FALSE(item->rigidbody->isKinematic);
  EXPECT_TRUE(item->canDamage);
  EXPECT_LT(item->transform().position().x, x + 0.7f) << "it does not fly on to where it was";
}

// Broken on a receiver while still in the hand: the drag must not stay live for the next grab,
// which would then follow the finger before its band is complete, measured from this capture.
TEST_F(Throwables, BrokenInTheHandLeavesTheDragIdleForTheNextGrab) {
  Item* first = MakeItem({0.0f, 0.35f, 8.0f});
  Item* second = MakeItem({-2.0f, 0.35f, 8.0f});
  HitCounter* wall = MakeReceiver("Wall", {0.64f, 0.5f, 8.0f}, false);
  wall->GetComponent<sky::RigidBody>()->SetKinematic(true);
  DragController* drag = Settle();
  platform->EnableControls();
  sky::Ref<sky::GameObject> firstObject = &first->gameObject();
  const glm::vec2 finger = GrabUntilWrapped(first);
  h.Step(3);
  ASSERT_FALSE(firstObject);
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(drag->controllable);
  EXPECT_FALSE(player->RopeOut());
  h.TouchUp(finger);
  h.Step();

  sky::Transform& handle = second->joint->transform();
  const glm::vec3 rest = handle.localPosition();
  glm::vec2 at = ScreenOf(second);
  h.TouchDown(at);
  h.Step();
  ASSERT_TRUE(drag->enabled());
  for (int i = 0; i < 3 && !second->ropeWrapper->wrapped; ++i) {
    at = Swipe(at, {0.01f, 0.01f}, 1);
    EXPECT_FALSE(drag->controllable);
    EXPECT_NEAR(glm::distance(handle.localPosition(), rest), 0.0f, 1e-4f);
  }
}

// A thrown item hits its enemy after the player has already grabbed the next thing: the rope
// and the drag stay on what the finger holds now.
TEST_F(Throwables, AThrownItemBreakingLeavesTheRopeOnWhatIsHeldNow) {
  Item* thrown = MakeItem({0.0f, 0.35f, 8.0f});
  Item* next = MakeItem({-2.0f, 0.35f, 8.0f});
  HitCounter* enemy = MakeReceiver("Enemy", {2.6f, 0.5f, 8.0f});
  DragController* drag = Settle();
  platform->EnableControls();
  h.TouchUp(GrabUntilWrapped(thrown));
  h.TouchDown(ScreenOf(next));
  h.Step();
  ASSERT_TRUE(thrown->moveToTarget);
  ASSERT_EQ(drag->indicatorChild.get(), &next->joint->gameObject());

  sky::Ref<sky::GameObject> thrownObject = &thrown->gameObject();
  for (int i = 0; i < 60 && thrownObject; ++i) h.Step();
  ASSERT_FALSE(thrownObject);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_TRUE(player->RopeOut());
  EXPECT_EQ(player->ropeTarget.get(), &next->ropeWrapper->transform());
  EXPECT_TRUE(drag->enabled());
  EXPECT_EQ(drag->indicatorChild.get(), &next->joint->gameObject());
  EXPECT_TRUE(next->ropeWrapper->wrapped) << "its band went on growing";
}

// The platform switches its things off (its last enemy fell) while an item is in the hand: the
// release that follows is ignored, so the switch itself lets go.
TEST_F(Throwables, AHeldItemOrObstacleIsLetGoWhenThePlatformSwitchesItOff) {
  Item* item = MakeItem({0.0f, 0.35f, 8.0f});
  Obstacle* rock = MakeObstacle({-2.0f, 0.4f, 8.0f});
  DragController* drag = Settle();
  auto grabThenSwitchOff = [&](auto* thing) {
    platform->EnableControls();
    const glm::vec2 finger = GrabUntilWrapped(thing);
    ASSERT_TRUE(drag->controllable);
    platform->DisableControls();
    EXPECT_FALSE(thing->joint->connectedBody);
    EXPECT_FALSE(thing->ropeWrapper->wrapped);
    EXPECT_FALSE(player->RopeOut());
    EXPECT_FALSE(drag->enabled());
    EXPECT_FALSE(drag->controllable);
    h.TouchUp(finger);
    h.Step();
  };
  grabThenSwitchOff(item);
  grabThenSwitchOff(rock);
  EXPECT_FALSE(item->moveToTarget);
}

struct IgnoredCase {
  const char* name;
  GameState state;
  bool enabled;
  bool playerFree;
};

class IgnoredTouches : public Throwables, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredTouches, ItemIgnoresTheTouch) {
  const IgnoredCase& c = GetParam();
  Item* item = MakeItem();
  DragController* drag = Settle();
  if (c.enabled) platform->EnableControls();
  player->Controllable = c.playerFree;
  gameManager->gameState = c.state;
  h.TouchDown(ScreenOf(item));
  h.Step(8);
  EXPECT_FALSE(drag->enabled());
  EXPECT_FALSE(player->RopeOut());
  EXPECT_FALSE(item->joint->connectedBody);
}

INSTANTIATE_TEST_SUITE_P(Drag, IgnoredTouches,
                         ::testing::Values(IgnoredCase{"NotInPlay", GameState::GameOver, true,
                                                       true},
                                           IgnoredCase{"NotEnabled", GameState::Play, false, true},
                                           IgnoredCase{"PlayerBusy", GameState::Play, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The press went down while the platform's things were still off (the player was arriving); they
// come on during the hold. That press grabbed nothing, so its drag and release do nothing.
TEST_F(Throwables, APressThatDidNotGrabNeitherArmsNorThrows) {
  Item* item = MakeItem({0.0f, 0.35f, 8.0f});
  Obstacle* rock = MakeObstacle({-2.0f, 0.4f, 8.0f});
  MakeReceiver("Enemy", {2.6f, 0.5f, 8.0f});
  DragController* drag = Settle();
  item->canDamage = true;  // still armed from an earlier throw that found no enemy
  rock->transform().SetPosition(rock->startPos + glm::vec3(0.0f, 0.0f, 1.5f));
  h.Step();
  auto pressThenSwitchOn = [&](sky::Component* thing) {
    glm::vec2 finger = ScreenOf(thing);
    h.TouchDown(finger);
    h.Step();
    platform->EnableControls();
    finger = Swipe(finger, {0.01f, 0.0f}, 3);
    h.TouchUp(finger);
    h.Step();
    platform->DisableControls();
    EXPECT_FALSE(drag->enabled());
    EXPECT_FALSE(player->RopeOut());
  };
  pressThenSwitchOn(item);
  EXPECT_FALSE(item->moveToTarget);
  pressThenSwitchOn(rock);
  EXPECT_FALSE(rock->canDamage);
}

TEST_F(Throwables, ObstacleIsArmedOnlyAfterMovingMoreThanOneAndBreaksOnTheFirstReceiver) {
  Obstacle* rock = MakeObstacle({-1.5f, 0.4f, 8.0f});
  HitCounter* enemy = MakeReceiver("Enemy", {1.4f, 0.5f, 8.0f});
  HitCounter* second = MakeReceiver("Second", {2.1f, 0.5f, 8.0f});
  Settle();
  platform->EnableControls();
  player->Controllable = false;  // the obstacle does not ask the player
  glm::vec2 finger = GrabUntilWrapped(rock);
  finger = Swipe(finger, {0.002f, 0.0f}, 4);  // 0.48 along
  h.Step(10);
  EXPECT_LT(glm::distance(rock->transform().position(), rock->startPos), 1.0f);
  EXPECT_FALSE(rock->canDamage);

  sky::Ref<sky::GameObject> rockObject = &rock->gameObject();
  for (int i = 0; i < 90 && rockObject; ++i) finger = Swipe(finger, {0.002f, 0.0f}, 1);
  EXPECT_FALSE(rockObject);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_EQ(second->hits, 0);
  EXPECT_FALSE(Listed(rock));
}

}  // namespace
}  // namespace game::testing
