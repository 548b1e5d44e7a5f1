/*
 * Feeds touches and keys to a scene, steps it frame by frame, and checks which object hears them
 * and what the static Input queries answer. Two hit testers decide what a press lands on, and
 * probe components write the callbacks they get into one shared log. Events must be queued before
 * the step that is to see them. The whole log is compared, so an extra callback fails a test just
 * as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

using Lines = std::vector<std::string>;

// Shared by the probes of every test and kept for the whole run, so SetUp has to empty it.
Lines& TouchLog() {
  static Lines log;
  return log;
}

class TouchProbe : public Component {
 public:
  void OnTouchDown() override { Note("Down"); }
  void OnTouchDrag() override { Note("Drag"); }
  void OnTouchUp() override { Note("Up"); }
  void Note(const char* what) {
    // Gives lines such as "A.Down@1", so the frame a callback came in is compared along with its
    // order.
    TouchLog().push_back(gameObject().name + "." + what + "@" + std::to_string(Time::frameCount()));
  }
};

// A stand-in for the UI and the physics ray-cast: a UI strip across the top of the screen blocks
// touches; below it, x < 100 is object A and 100 <= x < 200 is object B.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TouchLog().clear();
    a = h.Create("A");
    b = h.Create("B");
    a->AddComponent<TouchProbe>();
    b->AddComponent<TouchProbe>();
    // The tester holds Refs, not raw pointers, because A can be destroyed while the tester is
    // still registered.
    Ref<GameObject> refA = a, refB = b;
    h.scene().input().AddHitTester(100, [refA, refB](glm::vec2 p) {
      TouchHit hit;
      if (p.x < 100) hit.object = refA;
      if (p.x >= 100 && p.x < 200) hit.object = refB;
      return hit;
    });
    // Its 0 ranks ahead of the world's 100: at (10, 10) the world tester would name A, yet the
    // block wins and A hears nothing.
    h.scene().input().AddHitTester(0, [](glm::vec2 p) { return TouchHit{p.y < 50, {}}; });
  }
  testing::SceneHarness h;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

struct TouchCase {
  const char* name;
  std::vector<std::vector<TouchEvent>> frames;  // events fed before each frame
  Lines expected;
  friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
};

constexpr TouchPhase kDown = TouchPhase::Down;
constexpr TouchPhase kMove = TouchPhase::Move;
constexpr TouchPhase kUp = TouchPhase::Up;

class TouchDispatch : public InputTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchDispatch, GoesToTheObjectTheTouchWentDownOn) {
  for (const auto& events : GetParam().frames) {
    for (const TouchEvent& e : events) h.scene().input().Feed(e);
    h.Step();
  }
  EXPECT_EQ(TouchLog(), GetParam().expected);
}

// The press alone picks the target. In the first case the finger is at x = 150, over B, in frame
// 3, yet A gets that drag and the release in frame 4. Frame 2 has no events and still brings a
// drag, while the release frame brings none.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchDispatch,
    ::testing::Values(
        TouchCase{"PressDragRelease",
                  {{{kDown, {10, 100}}}, {}, {{kMove, {150, 100}}}, {{kUp, {150, 100}}}, {}},
                  {"A.Down@1", "A.Drag@2", "A.Drag@3", "A.Up@4"}},
        TouchCase{"TapWithinOneFrameIsTestedWhereItWentDown",
                  {{{kDown, {10, 100}}, {kUp, {150, 100}}}, {}},
                  {"A.Down@1", "A.Up@1"}},
        TouchCase{"ReleaseAndPressInOneFrameEndsTheOldTouchFirst",
                  {{{kDown, {10, 100}}}, {{kUp, {10, 100}}, {kDown, {150, 100}}}, {}},
                  {"A.Down@1", "A.Up@2", "B.Down@2", "B.Drag@3"}},
        TouchCase{"UserInterfaceBlocksTheWorld",
                  {{{kDown, {10, 10}}}, {{kMove, {10, 100}}}, {{kUp, {10, 100}}}},
                  {}},
        TouchCase{"EmptySpaceTouchesNothing", {{{kDown, {500, 500}}}, {}, {{kUp, {10, 100}}}}, {}},
        TouchCase{"RepeatedDownsAndStrayUpsAreIgnored",
                  {{{kUp, {10, 100}}}, {{kDown, {10, 100}}, {kDown, {150, 100}}}, {{kUp, {0, 0}}}},
                  {"A.Down@2", "A.Up@3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, FrameFlagsAndPosition) {
  struct Frame {
    std::vector<TouchEvent> events;
    bool down, held, up;
    glm::vec2 position;
  };
  const std::vector<Frame> frames = {
      {{{kDown, {10, 100}}}, true, true, false, {10, 100}},
      {{{kMove, {20, 110}}}, false, true, false, {20, 110}},
      {{}, false, true, false, {20, 110}},
      {{{kUp, {30, 120}}}, false, false, true, {30, 120}},
      {{}, false, false, false, {30, 120}},
      {{{kDown, {1, 2}}, {kUp, {3, 4}}}, true, false, true, {3, 4}},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    for (const TouchEvent& e : frames[i].events) Input::InjectTouch(e.phase, e.position);
    h.Step();
    // A press and a release in one frame raise both edge flags but not the held one. The position
    // is the last one reported and stays put after the release.
    EXPECT_EQ(Input::GetTouchDown(), frames[i].down) << "frame " << i;
    EXPECT_EQ(Input::GetTouch(), frames[i].held) << "frame " << i;
    EXPECT_EQ(Input::GetTouchUp(), frames[i].up) << "frame " << i;
    EXPECT_EQ(Input::touchPosition(), frames[i].position) << "frame " << i;
  }
  Input::InjectKey(kKeySpace);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(kKeySpace));
  h.Step();
  EXPECT_FALSE(Input::GetKeyDown(kKeySpace));
}

TEST_F(InputTest, OnlyLiveComponentsHearAndLostTargetsAreSafe) {
  struct Other : TouchProbe {};
  a->GetComponent<TouchProbe>()->SetEnabled(false);
  a->AddComponent<Other>();
  h.TouchDown({10, 100});
  h.Step();
  EXPECT_EQ(TouchLog(), (Lines{"A.Down@1"}));  // from Other only
  EXPECT_EQ(h.scene().input().touchedObject(), a);
  // Destroying takes effect at the end of the frame, so A still hears the drag of frame 2; from
  // frame 3 on there is no target.
  h.scene().Destroy(a);
  h.Step(2);  // destroyed while held: the drags and the release go nowhere
  h.TouchUp({10, 100});
  h.Step();
  EXPECT_EQ(TouchLog(), (Lines{"A.Down@1", "A.Drag@2"}));
  EXPECT_EQ(h.scene().input().touchedObject(), nullptr);
}

TEST_F(InputTest, RemovedHitTesterIsNoLongerAsked) {
  int asked = 0;
  const int token = h.scene().input().AddHitTester(-5, [&asked](glm::vec2) {
    ++asked;
    // An empty hit neither blocks nor names an object, so the other testers are still asked and A
    // gets the press.
    return TouchHit{};
  });
  h.TouchDown({10, 100});
  h.Step();
  h.scene().input().RemoveHitTester(token);
  h.TouchUp({10, 100});
  h.TouchDown({10, 100});
  h.Step();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(TouchLog(), (Lines{"A.Down@1", "A.Up@2", "A.Down@2"}));
}

}  // namespace
}  // namespace sky
