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

bool Flying(const Door* door) {
  return door->Phase() == DoorPhase::KeyFlying;
}
bool Sliding(const Door* door) {
  return door->Phase() == DoorPhase::WingsSliding;
}

TEST(KeyFitsTest, OnlyTheShapesListedForALockOpenIt) {
  struct Case {
    DoorKeyShape lock;
    DoorKeyShape key;
    bool fits;
  };
  const Case cases[] = {
      {DoorKeyShape::Square, DoorKeyShape::Square, true},
      {DoorKeyShape::Square, DoorKeyShape::Triangle, false},
      {DoorKeyShape::Square, DoorKeyShape::Star, false},
      {DoorKeyShape::Triangle, DoorKeyShape::Triangle, false},  // no such lock is listed
      {DoorKeyShape::Star, DoorKeyShape::Square, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFits(c.lock, c.key), c.fits)
        << static_cast<int>(c.lock) << " lock, " << static_cast<int>(c.key) << " key";
  }
  EXPECT_FALSE(KeyFits(kDoorLock, static_cast<const DoorKey*>(nullptr))) << "no key";
}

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
    for (int i = 0; i < 180 && Flying(door); ++i) h.Step();
    EXPECT_FALSE(Flying(door));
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
    EXPECT_TRUE(Flying(door));
    EXPECT_FALSE(door->Controllable());
    EXPECT_FALSE(player->RopeOut());
    FinishFlight(door);
    EXPECT_EQ(door->PositionIndex(), 0);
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
  EXPECT_NEAR(door->LeftDoorTarget().x, left0.x + 2.0f, 1e-4f);
  EXPECT_NEAR(door->RightDoorTarget().x, right0.x - 2.0f, 1e-4f);

  Tap(ScreenOf(key));
  // Every path point in order, then the key sits exactly on the last one.
  int lastIndex = 0;
  for (int i = 0; i < 180 && Flying(door); ++i) {
    EXPECT_GE(door->PositionIndex(), lastIndex);
    lastIndex = door->PositionIndex();
    h.Step();
  }
  EXPECT_EQ(lastIndex, 2);
  EXPECT_EQ(door->Phase(), DoorPhase::KeySwelling);
  EXPECT_FALSE(door->Controllable());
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
  EXPECT_EQ(door->Phase(), DoorPhase::Open);
  EXPECT_TRUE(door->Controllable());
  EXPECT_NEAR(door->leftDoor->position().x, door->LeftDoorTarget().x, 0.1f);
  EXPECT_NEAR(door->rightDoor->position().x, door->RightDoorTarget().x, 0.1f);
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
  EXPECT_FALSE(Flying(door));
  EXPECT_FALSE(player->RopeOut());

  platform->EnableControls();
  gameManager->gameState = GameState::Pause;
  Tap(ScreenOf(key));
  EXPECT_FALSE(Flying(door));
}

TEST_F(DoorTest, ADoorNoKeyCanOpenIsNamedAndOpensByItselfWhenThePlayerArrives) {
  sky::LogCapture log;
  Door* door = MakeDoor({"key_Triangle", "key_Star"});
  Settle();
  h.Step();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "none of its 2 key templates is a square key"), 1);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "Door 'Door' on platform 'Platform'"), 1);
  EXPECT_FALSE(Sliding(door));
  platform->EnableControls();
  EXPECT_TRUE(Sliding(door));
  h.StepSeconds(1.0);
  EXPECT_EQ(door->Phase(), DoorPhase::Open);
  h.StepSeconds(0.5);
  EXPECT_EQ(gameManager->gameState, GameState::Completed);

  // Back in reach and in play, it does not open a second time, and a key played with is rejected
  // and leaves it open, not locked again.
  gameManager->gameState = GameState::Play;
  door->EnableControl();
  EXPECT_EQ(door->Phase(), DoorPhase::Open) << "opens by itself only once";
  DoorKey* key = KeyOfShape(DoorKeyShape::Triangle);
  ASSERT_NE(key, nullptr);
  Tap(ScreenOf(key));
  EXPECT_TRUE(Flying(door));
  FinishFlight(door);
  EXPECT_EQ(door->Phase(), DoorPhase::Open);
  EXPECT_TRUE(door->Controllable());
}

}  // namespace
}  // namespace game::testing
