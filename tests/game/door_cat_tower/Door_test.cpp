// The door and its keys: the shuffled row, a key flying to the lock by itself however briefly it
// was held, wrong shapes dropping at the mouth, the square key swelling into two halves, the wings
// opening and the platform's clear test; and a door no key can open.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "EncounterWorld.h"
#include "engine/core/Log.h"

namespace game::testing {
namespace {

class DoorTest : public EncounterWorld {
 protected:
  // Door built, keys spawned and started, the player arrived.
  Door* Ready(std::vector<std::string> keys) {
    Door* door = MakeDoor(std::move(keys));
    Settle();
    h.Step();
    platform->EnableControls();
    return door;
  }

  // Steps until the released key has stopped flying (or 3 s have passed).
  void FinishFlight(Door* door) {
    for (int i = 0; i < 180 && door->unlockingDoor; ++i) h.Step();
    EXPECT_FALSE(door->unlockingDoor);
  }
};

TEST_F(DoorTest, KeysStandInAShuffledRowBelowAndInFrontOfTheDoor) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {{"key_Square", "key_Triangle"}, {-2.0f, 0.0f}},
      {{"key_Square", "key_Triangle", "key_Star"}, {-2.0f, 0.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    for (DoorKey* old : Keys()) h.scene().Destroy(&old->gameObject());
    h.Step();
    Door* door = MakeDoor(c.keys);
    h.Step();
    const glm::vec3 at = door->transform().position();
    std::vector<DoorKey*> keys = Keys();
    ASSERT_EQ(keys.size(), c.xs.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      const glm::vec3 p = keys[i]->transform().position();
      EXPECT_NEAR(p.x - at.x, c.xs[i], 1e-4f);
      EXPECT_NEAR(p.y - at.y, -1.5f, 0.02f);  // settling on the ground since
      EXPECT_NEAR(p.z - at.z, -3.0f, 1e-4f);
      EXPECT_EQ(keys[i]->door.get(), door);
    }
    h.scene().Destroy(&door->gameObject());
  }
}

TEST_F(DoorTest, AWrongKeyStopsAtTheMouthAndDropsAndTheRowIsOpenAgain) {
  for (DoorKeyShape wrong : {DoorKeyShape::Triangle, DoorKeyShape::Star}) {
    Door* door = Ready({"key_Square", wrong == DoorKeyShape::Star ? "key_Star" : "key_Triangle"});
    DoorKey* key = KeyOfShape(wrong);
    ASSERT_NE(key, nullptr);
    // Let go at once, the band barely started: the key flies all the same.
    Tap(ScreenOf(key));
    EXPECT_FALSE(key->ropeWrapper->wrapped);
    EXPECT_TRUE(door->unlockingDoor);
    EXPECT_FALSE(door->Controllable());
    EXPECT_FALSE(player->throwRope);
    FinishFlight(door);
    EXPECT_EQ(door->positionIndex, 0);
    EXPECT_LT(glm::distance(key->transform().position(), door->positions[0]->position()), 0.011f);
    EXPECT_FALSE(key->rigidbody->isKinematic);
    EXPECT_TRUE(door->Controllable());
    h.StepSeconds(1.0);
    EXPECT_LT(key->transform().position().y, door->positions[0]->position().y - 0.5f);
    EXPECT_FALSE(door->leftKey->gameObject().activeSelf());
    for (DoorKey* k : Keys()) h.scene().Destroy(&k->gameObject());
    h.scene().Destroy(&door->gameObject());
    h.Step();
  }
}

TEST_F(DoorTest, TheSquareKeySwellsSplitsOntoTheWingsAndTheOpenDoorClearsThePlatform) {
  Door* door = Ready({"key_Triangle", "key_Square"});
  DoorKey* key = KeyOfShape(DoorKeyShape::Square);
  ASSERT_NE(key, nullptr);
  const glm::vec3 left0 = door->leftDoor->position();
  const glm::vec3 right0 = door->rightDoor->position();
  EXPECT_NEAR(door->leftDoorTarget.x, left0.x + 2.0f, 1e-4f);
  EXPECT_NEAR(door->rightDoorTarget.x, right0.x - 2.0f, 1e-4f);

  Tap(ScreenOf(key));
  // Every path point in order, then the key sits exactly on the last one.
  int lastIndex = 0;
  for (int i = 0; i < 180 && door->unlockingDoor; ++i) {
    EXPECT_GE(door->positionIndex, lastIndex);
    lastIndex = door->positionIndex;
    h.Step();
  }
  EXPECT_EQ(lastIndex, 2);
  EXPECT_EQ(key->transform().position(), door->positions[2]->position());

  // One hundredth per physics step (0.02 s each) from scale 1 up to 1.49: 49 steps.
  int frames = 0;
  float previous = key->transform().localScale().x;
  while (key->gameObject().activeSelf() && frames < 100) {
    h.Step();
    const float now = key->transform().localScale().x;
    const float steps = (now - previous) / 0.01f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    previous = now;
    ++frames;
  }
  EXPECT_GE(previous, 1.49f);
  EXPECT_LT(previous, 1.5f + 1e-4f);
  EXPECT_NEAR(frames * sky::testing::SceneHarness::kFrame, 49 * 0.02, 2.5 / 60.0);
  EXPECT_TRUE(door->leftKey->gameObject().activeSelf());
  EXPECT_TRUE(door->rightKey->gameObject().activeSelf());

  // The wings wait half a second, then slide 2 units apart together.
  h.StepSeconds(0.45);
  EXPECT_EQ(door->leftDoor->position(), left0);
  h.StepSeconds(0.1);
  EXPECT_GT(door->leftDoor->position().x, left0.x);
  EXPECT_LT(door->rightDoor->position().x, right0.x);
  h.StepSeconds(0.5);
  EXPECT_FALSE(door->openDoor);
  EXPECT_TRUE(door->Controllable());
  EXPECT_NEAR(door->leftDoor->position().x, door->leftDoorTarget.x, 0.1f);
  EXPECT_NEAR(door->rightDoor->position().x, door->rightDoorTarget.x, 0.1f);
  // Nobody else on the platform: the clear test moves on (here: completes the level).
  h.StepSeconds(0.5);
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
}

TEST_F(DoorTest, KeysIgnoreTouchesBeforeThePlayerArrivesAndOutsidePlay) {
  Door* door = MakeDoor({"key_Square"});
  Settle();
  h.Step();
  DoorKey* key = KeyOfShape(DoorKeyShape::Square);
  ASSERT_NE(key, nullptr);
  Tap(ScreenOf(key));
  EXPECT_FALSE(door->unlockingDoor);
  EXPECT_FALSE(player->throwRope);

  platform->EnableControls();
  gameManager->gameState = GameState::Pause;
  Tap(ScreenOf(key));
  EXPECT_FALSE(door->unlockingDoor);
}

TEST_F(DoorTest, ADoorNoKeyCanOpenIsNamedAndOpensByItselfWhenThePlayerArrives) {
  sky::LogCapture log;
  Door* door = MakeDoor({"key_Triangle", "key_Star"});
  Settle();
  h.Step();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "none of its 2 key templates is a square key"), 1);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "Door 'Door' on platform 'Platform'"), 1);
  EXPECT_FALSE(door->openDoor);
  platform->EnableControls();
  EXPECT_TRUE(door->openDoor);
  h.StepSeconds(1.0);
  EXPECT_FALSE(door->openDoor);
  h.StepSeconds(0.5);
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
}

}  // namespace
}  // namespace game::testing
