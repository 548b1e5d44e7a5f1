// The newcomer's limits, each against the figure it is set from: the reaction before a target,
// the spread of its touches, the finger's top speed, and what the hint labels teach it.

#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "game/bot/Newcomer.h"
#include "game/platforms/Platform.h"
#include "support/SceneHarness.h"

namespace game::testing {
namespace {

constexpr float kWidth = 540.0f;  // the headless screen's width in pixels

TEST(Newcomer, ReactionIsFirstSightUntilAKindWasTouchedThenKnown) {
  const struct {
    const char* name;
    float firstSight, known;
    int firstFrames, knownFrames;
  } cases[] = {
      {"defaults", 0.8f, 0.4f, 48, 24},
      {"a quick player", 0.5f, 0.25f, 30, 15},
      {"no reaction", 0.0f, 0.0f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewcomerLimits limits;
    limits.firstSightSeconds = c.firstSight;
    limits.knownSightSeconds = c.known;
    Newcomer newcomer(limits);
    EXPECT_EQ(newcomer.ReactionFrames(Mechanic::Enemy), c.firstFrames);
    newcomer.Touched(Mechanic::Enemy);
    EXPECT_EQ(newcomer.ReactionFrames(Mechanic::Enemy), c.knownFrames);
    // Knowing enemies says nothing about a door key.
    EXPECT_EQ(newcomer.ReactionFrames(Mechanic::Key), c.firstFrames);
  }
}

TEST(Newcomer, TouchesSpreadAroundTheAimedPointByTheAimError) {
  const struct {
    float share;  // standard deviation per axis, in shares of the screen width
  } cases[] = {{0.023f}, {0.05f}, {0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    NewcomerLimits limits;
    limits.aimErrorShare = c.share;
    Newcomer newcomer(limits);
    const glm::vec2 aimed(200.0f, 400.0f);
    constexpr int kTouches = 4000;
    glm::vec2 sum(0.0f), squares(0.0f);
    for (int i = 0; i < kTouches; ++i) {
      const glm::vec2 off = newcomer.Aim(aimed, kWidth) - aimed;
      sum += off;
      squares += off * off;
    }
    const glm::vec2 mean = sum / float(kTouches);
    const float expected = c.share * kWidth;
    EXPECT_NEAR(mean.x, 0.0f, 0.1f * expected + 1e-4f);
    EXPECT_NEAR(mean.y, 0.0f, 0.1f * expected + 1e-4f);
    EXPECT_NEAR(std::sqrt(squares.x / kTouches), expected, 0.05f * expected + 1e-4f);
    EXPECT_NEAR(std::sqrt(squares.y / kTouches), expected, 0.05f * expected + 1e-4f);
  }
  // The same seed touches the same points: a run repeats exactly.
  Newcomer a, b;
  EXPECT_EQ(a.Aim({10, 10}, kWidth), b.Aim({10, 10}, kWidth));
}

TEST(Newcomer, ADragTakesAtLeastWhatTheFingersTopSpeedAllows) {
  const struct {
    float pixels, speed;  // the drag's length and the finger's top speed in m/s
    int fewest, frames;
  } cases[] = {
      {140.0f, 1.0f, 10, 10},  // a throw: 17 mm in a frame, the drag's own pace is slower
      {540.0f, 0.1f, 10, 39},  // a full width of 65 mm at 0.1 m/s: 0.65 s
      {540.0f, 0.0f, 10, 10},  // no limit set
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pixels << " px at " << c.speed << " m/s");
    NewcomerLimits limits;
    limits.fingerSpeed = c.speed;
    EXPECT_EQ(Newcomer(limits).DragFrames(c.pixels, kWidth, c.fewest), c.frames);
  }
}

TEST(Newcomer, HintLabelsTeachTheMechanicTheyName) {
  const struct {
    std::string_view text;
    Mechanic mechanic;
    bool teaches;
  } cases[] = {
      {"TOUCH AN ENEMY!", Mechanic::Enemy, true},
      {"TOUCH AN ENEMY!", Mechanic::Cat, false},
      {"Rope the cat and carry it to the girl", Mechanic::Cat, true},
      {"ROPE THE HOOK TO SWING", Mechanic::Hook, true},
      {"SLIDE TO FREE", Mechanic::Slide, true},
      {"ROPE THE KEY THAT FITS", Mechanic::Key, true},
      {"ROPE THE TOWER", Mechanic::Tower, true},
      {"ROPE THE GIFTS", Mechanic::Gift, true},
      {"BOSS LEVEL", Mechanic::Boss, false},  // a caption, not what hurts it
      {"LET GO!", Mechanic::Enemy, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HintTeaches(c.text, c.mechanic), c.teaches);
  }
}

TEST(Newcomer, AnUntaughtMechanicIsTriedOnlyAfterAWhileOnItsIsland) {
  sky::testing::SceneHarness h;  // no labels: nothing is taught
  NewcomerLimits limits;
  limits.untaughtSeconds = 1.0f;
  Newcomer newcomer(limits);
  const Platform* first = h.scene().CreateGameObject("First")->AddComponent<Platform>();
  const Platform* second = h.scene().CreateGameObject("Second")->AddComponent<Platform>();
  EXPECT_TRUE(newcomer.Knows(Mechanic::Incoming));  // a thing flying at you needs no hint
  for (int frame = 0; frame < 59; ++frame) newcomer.Frame(h.scene(), first);
  EXPECT_FALSE(newcomer.Knows(Mechanic::Key));
  newcomer.Frame(h.scene(), first);
  EXPECT_TRUE(newcomer.Knows(Mechanic::Key));  // a second on the island: it tries the key
  newcomer.Frame(h.scene(), second);
  EXPECT_FALSE(newcomer.Knows(Mechanic::Cat));  // a new island starts the count again
  newcomer.Touched(Mechanic::Cat);
  EXPECT_TRUE(newcomer.Knows(Mechanic::Cat));  // used once, known from then on
}

}  // namespace
}  // namespace game::testing
