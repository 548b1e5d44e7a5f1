/*
 * Checks clips with no animator or scene involved: how keys are sampled at a given time, and which
 * events a span of time collects. Clips are written as JSON text and read by AddClip, which fails
 * the test if the reader reports a problem. The tests then hand the clip's keys to Sample, or a
 * time span to CollectEvents, and compare the results with expected values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AnimationTestKit.h"

namespace sky {
namespace {

using testing::AddClip;

// Compares by distance instead of exact equality, since turning a vector by a quaternion leaves
// small rounding errors.
MATCHER_P(Near3, expected, "") {
  return glm::distance(arg, expected) < 1e-4f;
}

TEST(ClipSampling, VectorsAndFloatsAreLinearBetweenKeysAndHeldOutside) {
  // Keys given out of order: reading sorts them.
  const AnimationClip& clip = AddClip("SampleLinear", R"({
    "tracks": [{"path": "A", "position": [[3, [2, 4, -6]], [0, [0, 0, 0]], [1, [2, 4, 0]]]}],
    "floats": [{"path": "", "property": "X.y", "keys": [[0, 10], [2, 20]]}]
  })");
  EXPECT_FLOAT_EQ(clip.length, 3.0f);  // the last key, as no length was given
  const auto& keys = clip.transforms[0].position;
  struct Row {
    float time;
    glm::vec3 position;
    float value;
  };
  // The two tracks end at different times. At 2.0 the position is half way between its keys at 1
  // and 3, so z is -3, while the float has just reached its last key. At 0.5 the float is a
  // quarter of the way from 10 to 20, so 12.5.
  const Row rows[] = {
      {-1.0f, {0, 0, 0}, 10.0f}, {0.0f, {0, 0, 0}, 10.0f},  {0.5f, {1, 2, 0}, 12.5f},
      {1.0f, {2, 4, 0}, 15.0f},  {2.0f, {2, 4, -3}, 20.0f}, {3.0f, {2, 4, -6}, 20.0f},
      {9.0f, {2, 4, -6}, 20.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.time);
    EXPECT_THAT(Sample(keys, row.time), Near3(row.position));
    EXPECT_NEAR(Sample(clip.floats[0].keys, row.time), row.value, 1e-4f);
  }
}

TEST(ClipSampling, RotationsTurnSphericallyTheShortWay) {
  const AnimationClip& clip = AddClip("SampleSlerp", R"({
    "tracks": [{"path": "Quarter", "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
               {"path": "Across", "rotation": [[0, [0, 170, 0]], [1, [0, -170, 0]]]}]
  })");
  const auto& quarter = clip.transforms[0].rotation;
  const glm::vec3 forward(0, 0, 1);
  // Spherical: the mid key is exactly 45 degrees, not the normalised chord of a linear blend
  // (which would agree here) nor a skewed angle at the quarter point (where it would not).
  EXPECT_THAT(Sample(quarter, 0.0f) * forward, Near3(forward));
  EXPECT_THAT(Sample(quarter, 1.0f) * forward, Near3(glm::vec3(1, 0, 0)));
  // A quarter of 90 degrees. Yaw turns +z towards +x, so x is the sine and z the cosine.
  const float q = glm::radians(22.5f);
  EXPECT_THAT(Sample(quarter, 0.25f) * forward, Near3(glm::vec3(std::sin(q), 0, std::cos(q))));
  EXPECT_THAT(Sample(quarter, 0.5f) * forward,
              Near3(glm::vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f))));
  // 170 to -170 degrees of yaw passes through 180 (20 degrees), not through 0 (340).
  EXPECT_THAT(Sample(clip.transforms[1].rotation, 0.5f) * forward, Near3(glm::vec3(0, 0, -1)));
}

// Names of the events that one call collects.
std::vector<std::string> Collect(const AnimationClip& clip, double from, double to, bool loop,
                                 bool includeFrom) {
  std::vector<const AnimationEvent*> out;
  // The times keep counting across the passes of a loop: with a length of 1, the span 1.45 to 1.5
  // lies in the second pass.
  clip.CollectEvents(from, to, loop, includeFrom, out);
  std::vector<std::string> names;
  for (const AnimationEvent* e : out) names.push_back(e->name);
  return names;
}

TEST(ClipEvents, EachPassFiresEachEventOnce) {
  const AnimationClip& clip = AddClip("EventTimes", R"({
    "length": 1,
    "events": [{"time": 0, "name": "start"}, {"time": 0.5, "name": "mid"},
               {"time": 1, "name": "end"}]
  })");
  using Names = std::vector<std::string>;
  struct Row {
    const char* what;
    bool loop;
    double from, to;
    bool includeFrom;
    Names expected;
  };
  // Without includeFrom a span leaves out its start and takes in its end, so back-to-back frames
  // share no event. The stall gets mid and end from the pass it starts in, then three full passes
  // of three events, eleven in all.
  const Row rows[] = {
      {"first frame includes time 0", false, 0.0, 0.1, true, {"start"}},
      {"later frames exclude their start", false, 0.0, 0.1, false, {}},
      {"an event on the frame's end fires", false, 0.4, 0.5, false, {"mid"}},
      {"and not again on the next frame", false, 0.5, 0.6, false, {}},
      {"a frame that skips past fires it", false, 0.1, 0.9, false, {"mid"}},
      {"the end of a held clip fires once", false, 0.9, 3.0, false, {"end"}},
      {"past the end of a held clip nothing", false, 3.0, 4.0, false, {}},
      {"a loop wrap within a frame", true, 0.95, 1.05, false, {"end", "start"}},
      {"a frame spanning a whole pass", true, 0.4, 1.6, false, {"mid", "end", "start", "mid"}},
      {"the second pass's mid", true, 1.45, 1.5, false, {"mid"}},
      {"a stall crosses at most four passes",
       true,
       0.25,
       100.0,
       false,
       {"mid", "end", "start", "mid", "end", "start", "mid", "end", "start", "mid", "end"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Collect(clip, row.from, row.to, row.loop, row.includeFrom), row.expected);
  }
}

}  // namespace
}  // namespace sky
