#include <gtest/gtest.h>

#include "AnimationTestKit.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

using testing::AddClip;
using testing::AddController;
using testing::MakeRig;
using testing::Rig;
using testing::SceneHarness;

// A one-second loop that sends "Step" at its start and "Shoot" half-way, and a held clip that
// shoots once; both played through the scene, so events reach components by SendMessage.
class AnimationEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AddClip("Loop", R"({"length": 1, "loop": true, "events": [
      {"time": 0, "name": "Step"}, {"time": 0.5, "name": "Shoot"}]})");
    AddClip("Once", R"({"length": 1, "events": [{"time": 0.5, "name": "Shoot"},
                                                 {"time": 0.9, "name": "Unheard"}]})");
    AddController("Events", R"({
      "parameters": [{"name": "once", "type": "trigger"}],
      "states": [{"name": "Loop", "clip": "Loop"}, {"name": "Once", "clip": "Once"}],
      "transitions": [{"from": "Loop", "to": "Once", "conditions": [{"parameter": "once"}]}]})");
  }
  SceneHarness h;
  Rig rig = MakeRig(h, "Events");
};

TEST_F(AnimationEvents, ALoopFiresEachEventOncePerPass) {
  h.Step(160);  // 2.67 s: passes start at 0, 1 and 2
  EXPECT_EQ(rig.log->Count("Step"), 3);
  EXPECT_EQ(rig.log->Count("Shoot"), 3);
  EXPECT_EQ(rig.log->calls.front(), "Step");
}

TEST_F(AnimationEvents, AFrameThatSkipsPastAnEventStillFiresItOnce) {
  rig.animator->Evaluate(0.7f);  // 0 .. 0.7: the start and the mid-point
  EXPECT_EQ(rig.log->calls, (std::vector<std::string>{"Step", "Shoot"}));
  rig.animator->Evaluate(0.4f);  // 0.7 .. 1.1: wraps past the start of the second pass
  EXPECT_EQ(rig.log->calls, (std::vector<std::string>{"Step", "Shoot", "Step"}));
}

TEST_F(AnimationEvents, AHeldClipFiresOnceAndAMissingHandlerWarnsOnce) {
  LogCapture log;
  rig.animator->SetTrigger("once");
  h.Step(180);
  EXPECT_EQ(rig.log->Count("Shoot"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Unheard' on 'Rig' has no receiver"), 1);
}

// A handler that switches its own animator off: the events after it that frame are dropped.
class StopsAnimator : public Component {
 public:
  void Step() { GetComponent<Animator>()->SetEnabled(false); }
  static void Describe(FieldSet<StopsAnimator>& f) { f.Message("Step", &StopsAnimator::Step); }
};

TEST_F(AnimationEvents, AHandlerMayDisableTheAnimator) {
  ComponentRegistry::Register<StopsAnimator>("TestStopsAnimator");
  rig.root->AddComponent<StopsAnimator>();
  rig.animator->Evaluate(0.7f);  // "Step" then "Shoot" are due; "Step" stops the animator
  EXPECT_EQ(rig.log->calls, (std::vector<std::string>{"Step"}));
  h.Step(120);
  EXPECT_EQ(rig.log->calls.size(), 1u);
}

}  // namespace
}  // namespace sky
