/*
 * Tests the clock that turns real frame times into game time and fixed steps, and the seeded
 * random generator. The clock is driven directly, in the order BeginFrame, then one BeginFixedStep
 * and EndFixedStep pair for each step it returns, and also through a scene that reads it by way of
 * Time. The generator's state is global, so the random tests set a seed before they draw, which
 * makes every run repeat the same values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// ---- clock ---------------------------------------------------------------------------------

struct StepCase {
  const char* name;
  double frameSeconds;
  int frames;
  double timeScale;
  uint64_t steps;
  double gameTime;
  friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

// At 1/60 s a frame, the first frame owes no step, as 0.0167 is below 0.02. The second reaches
// 0.0333, owes one and keeps 0.0133 for later. Over 60 frames that makes 1 s / 0.02 s = 50 steps.
// Unscaled time ignores the time scale, so it is checked against the raw frame times.
TEST_P(FixedSteps, AccumulatorOwesOneStepPerFixedIntervalOfGameTime) {
  const StepCase& c = GetParam();
  Clock clock;
  clock.SetTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) {
    const int steps = clock.BeginFrame(c.frameSeconds);
    EXPECT_LE(steps, 5);
    for (int s = 0; s < steps; ++s) {
      clock.BeginFixedStep();
      // Inside a fixed step the clock reports the step length, not the frame's.
      EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.02);
      clock.EndFixedStep();
    }
    EXPECT_GE(clock.fixedInterpolation(), 0.0);
    EXPECT_LT(clock.fixedInterpolation(), 1.0);
  }
  EXPECT_EQ(clock.fixedStepCount(), c.steps);
  EXPECT_NEAR(clock.time(), c.gameTime, 1e-9);
  EXPECT_NEAR(clock.unscaledTime(), c.frameSeconds * c.frames, 1e-9);
  EXPECT_EQ(clock.frameCount(), static_cast<uint64_t>(c.frames));
}

INSTANTIATE_TEST_SUITE_P(Time, FixedSteps,
                         ::testing::Values(StepCase{"Sixty", 1.0 / 60, 60, 1.0, 50, 1.0},
                                           StepCase{"Thirty", 1.0 / 30, 30, 1.0, 50, 1.0},
                                           StepCase{"Fifty", 0.02, 100, 1.0, 100, 2.0},
                                           StepCase{"DoubleSpeed", 1.0 / 60, 60, 2.0, 100, 2.0},
                                           StepCase{"HalfSpeed", 1.0 / 60, 60, 0.5, 25, 0.5},
                                           StepCase{"Frozen", 1.0 / 60, 60, 0.0, 0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, StallIsCappedAndTheOwedRestDropped) {
  Clock clock;
  // 0.3 s is under the frame limit tested below, so only the limit on steps acts here.
  EXPECT_EQ(clock.BeginFrame(0.3), 5);  // 15 owed, 5 allowed
  for (int s = 0; s < 5; ++s) {
    clock.BeginFixedStep();
    clock.EndFixedStep();
  }
  // Were the 10 steps left over kept, this frame would owe steps again.
  EXPECT_EQ(clock.BeginFrame(1.0 / 60), 0);  // nothing carried over
  Clock longStall;
  longStall.BeginFrame(10.0);  // a debugger pause counts as a third of a second
  EXPECT_NEAR(longStall.time(), 1.0 / 3.0, 1e-12);
  longStall.BeginFrame(-1.0);  // a clock that went backwards adds nothing
  EXPECT_NEAR(longStall.time(), 1.0 / 3.0, 1e-12);
  longStall.SetTimeScale(-2.0);
  // A negative scale is held at 0, so game time can't run backwards.
  EXPECT_EQ(longStall.timeScale(), 0.0);
}

TEST(Clock, GameTimeReadsFromTheScene) {
  struct Probe : Component {
    std::vector<float> fixedDelta, frameDelta;
    void FixedUpdate() override { fixedDelta.push_back(Time::deltaTime()); }
    void Update() override { frameDelta.push_back(Time::deltaTime()); }
  };
  testing::SceneHarness h;
  Probe* p = h.Create("probe")->AddComponent<Probe>();
  h.Step(3);
  // Three frames make 0.05 s: one step falls in frame 2 and one in frame 3, with 0.01 s left over.
  // Time::deltaTime() gives 0.02 in FixedUpdate and the frame's length in Update.
  EXPECT_EQ(p->fixedDelta, (std::vector<float>{0.02f, 0.02f}));
  ASSERT_EQ(p->frameDelta.size(), 3u);
  EXPECT_FLOAT_EQ(p->frameDelta[2], 1.0f / 60);
  Time::SetTimeScale(0.0f);
  h.Step(2);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
  // Game time stays at the three frames before the freeze, while unscaled time and the frame count
  // go on to five.
  EXPECT_FLOAT_EQ(Time::time(), 3.0f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 5.0f / 60);
  EXPECT_EQ(Time::frameCount(), 5u);
  EXPECT_EQ(p->fixedDelta.size(), 2u);  // frozen physics
}

// ---- random --------------------------------------------------------------------------------

struct IntRange {
  int a, b;
};

class RandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomInt, DrawsFromHalfOpenRange) {
  const auto [a, b] = GetParam();
  Random::InitState(42);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::Range(a, b);
    ASSERT_GE(v, a);
    ASSERT_LT(v, b);  // the upper bound is never drawn
    seen.insert(v);
  }
  // Widened first, because INT_MAX - INT_MIN doesn't fit an int. Only spans up to 16 are checked
  // for full coverage: 20000 draws give each value over a thousand chances, but can't fill a huge
  // range.
  const long long span = static_cast<long long>(b) - a;
  if (span <= 16) {
    EXPECT_EQ(static_cast<long long>(seen.size()), span);  // every value comes up
  }
}

INSTANTIATE_TEST_SUITE_P(Random, RandomInt,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 3},
                                           IntRange{7, 23}, IntRange{INT_MIN, INT_MAX},
                                           IntRange{-5, INT_MAX}));

TEST(Random, EmptyIntRangeGivesItsStart) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range is not swapped; it gives its first argument, as an empty one does.
  EXPECT_EQ(Random::Range(5, 2), 5);
}

struct FloatRange {
  float a, b;
};

class RandomFloat : public ::testing::TestWithParam<FloatRange> {};

// Finds the generator state right before value() returns `target`; the generator is the
// project's own, so the same search always finds the same state.
Random::State StateBefore(float target) {
  // Reseeds the shared generator and leaves it wherever the search stopped, so callers must set
  // the state they need afterwards. The state is saved before each draw, so that restoring it
  // makes the next value() return the target. ADD_FAILURE doesn't leave the function, hence the
  // return after it.
  Random::InitState(3);
  for (int i = 0; i < (1 << 28); ++i) {
    const Random::State state = Random::SaveState();
    if (Random::value() == target) return state;
  }
  ADD_FAILURE() << "value() never gave " << target;
  return Random::SaveState();
}

TEST_P(RandomFloat, StaysInsideTheClosedRangeAndReachesBothEnds) {
  const auto [a, b] = GetParam();
  Random::InitState(9);
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Range(a, b);
    ASSERT_GE(v, std::min(a, b));
    ASSERT_LE(v, std::max(a, b));
  }
  // Static, so the long search runs once and serves all the ranges. Random draws would hardly ever
  // hit the exact ends, so they are forced through these states.
  static const Random::State kBeforeOne = StateBefore(1.0f);
  static const Random::State kBeforeZero = StateBefore(0.0f);
  Random::RestoreState(kBeforeOne);
  // Compared exactly: in float, a + (b - a) need not round to b, and the result must still be b
  // itself.
  EXPECT_EQ(Random::Range(a, b), b);
  Random::RestoreState(kBeforeZero);
  EXPECT_EQ(Random::Range(a, b), a);
}

INSTANTIATE_TEST_SUITE_P(Random, RandomFloat,
                         ::testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{-1.0f, 0.1f},
                                           FloatRange{0.1f, 0.3f}, FloatRange{1e-3f, 1e7f},
                                           FloatRange{-250.5f, -0.7f}, FloatRange{2.0f, 2.0f}));

TEST(Random, SameSeedRepeatsDifferentSeedDiffers) {
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 64; ++i) {
      // Whole numbers below 1000 are exact in a float, so all three kinds of draw can share one
      // vector and be compared exactly.
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::insideUnitSphere().x);
    }
    return out;
  };
  EXPECT_EQ(draw(1234), draw(1234));
  EXPECT_NE(draw(1234), draw(1235));
  Random::InitState(5);
  const Random::State saved = Random::SaveState();
  const int first = Random::Range(0, 1 << 30);
  Random::RestoreState(saved);
  // Restoring the state must replay the same draw, not go on to the next one.
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

TEST(Random, SpherePointsKeepTheirLength) {
  Random::InitState(77);
  for (int i = 0; i < 2000; ++i) {
    // The small margins allow for float rounding in the points and in length().
    EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace sky
