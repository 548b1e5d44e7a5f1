/*
 * Drives animators through their states and checks the state reached together with the pose it
 * gives a bone. Clips and controllers are added as assets once per suite, and each fixture builds
 * a fresh scene and rig that name a controller. Most tests set parameters and call Evaluate with a
 * chosen time, which keeps the arithmetic exact. The others step the whole scene, to check when
 * animators run within a frame and which ones run at all. Clips mostly hold a constant height, so
 * the bone's y tells which state is playing or how far a blend has come.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimationTestKit.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

using testing::AddClip;
using testing::AddController;
using testing::MakeRig;
using testing::Rig;
using testing::SceneHarness;

// One frame at 60 frames per second, for tests that call Evaluate themselves.
constexpr float kFrame = 1.0f / 60.0f;

// Five states whose clips each hold the bone at a height that names the state, wired with one
// transition per kind of condition.
class Transitions : public ::testing::Test {
 protected:
  // Runs once, before the first fixture is made, so the controller is already there when MakeRig
  // names it.
  static void SetUpTestSuite() {
    for (int i = 0; i < 5; ++i) {
      // Clip i has a single key at height i. Hold2, the clip of state C, is the one that does not
      // loop.
      AddClip(Str("Hold", i),
              Str(R"({"length": 1, "loop": )", i == 2 ? "false" : "true",
                  R"(, "tracks": [{"path": "Bone", "position": [[0, [0, )", i, R"(, 0]]]}]})"));
    }
    // A condition without a mode means "equals" for an integer and "is set" for a flag. C is left
    // by exit time alone, and D has no way out but the trigger, so a test that reaches D stays
    // there.
    AddController("Transitions", R"({
      "parameters": [{"name": "n", "type": "int"}, {"name": "flag", "type": "bool"},
                     {"name": "go", "type": "trigger"}],
      "states": [{"name": "A", "clip": "Hold0"}, {"name": "B", "clip": "Hold1"},
                 {"name": "C", "clip": "Hold2"}, {"name": "D", "clip": "Hold3"},
                 {"name": "E", "clip": "Hold4"}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "n", "value": 1}]},
        {"from": "A", "to": "C", "conditions": [{"parameter": "n", "mode": "greater", "value": 5}]},
        {"from": "A", "to": "D", "conditions": [{"parameter": "n", "mode": "less", "value": -1}]},
        {"from": "A", "to": "E", "conditions": [{"parameter": "flag"}]},
        {"from": "B", "to": "A", "conditions": [{"parameter": "n", "mode": "notEquals", "value": 1}]},
        {"from": "AnyState", "to": "C", "conditions": [{"parameter": "go"}]},
        {"from": "C", "to": "A", "exitTime": 1},
        {"from": "E", "to": "A", "conditions": [{"parameter": "flag", "value": false},
                                                {"parameter": "n", "value": 0}]}
      ]})");
  }

  // Declared before the rig because members are built in this order, and MakeRig creates its
  // objects in this scene.
  SceneHarness h;
  Rig rig = MakeRig(h, "Transitions");
};

TEST_F(Transitions, ParametersPickTheState) {
  using Action = std::function<void(Animator&)>;
  // `act` prepares a freshly rebound animator; the loop then evaluates one more frame before it
  // compares the state.
  struct Row {
    const char* what;
    Action act;
    const char* state;
  };
  const Row rows[] = {
      {"nothing set: the default state", [](Animator&) {}, "A"},
      {"int equals", [](Animator& a) { a.SetInteger("n", 1); }, "B"},
      {"int greater", [](Animator& a) { a.SetInteger("n", 6); }, "C"},
      {"int greater is strict", [](Animator& a) { a.SetInteger("n", 5); }, "A"},
      {"int less", [](Animator& a) { a.SetInteger("n", -2); }, "D"},
      {"int less is strict", [](Animator& a) { a.SetInteger("n", -1); }, "A"},
      {"flag", [](Animator& a) { a.SetBool("flag", true); }, "E"},
      {"trigger from any state", [](Animator& a) { a.SetTrigger("go"); }, "C"},
      {"not-equal leads back",
       [](Animator& a) {
         // The first frame goes to B. With n at 2 the loop's frame leads back to A, where 2 meets
         // none of the integer conditions (1, above 5, below -1).
         a.SetInteger("n", 1);
         a.Evaluate(kFrame);
         a.SetInteger("n", 2);
       },
       "A"},
      {"all conditions must hold",
       [](Animator& a) {
         // The first frame goes to E. Clearing the flag meets one of the two conditions for
         // leaving, but n is 3 and not 0, so E is kept.
         a.SetBool("flag", true);
         a.Evaluate(kFrame);
         a.SetBool("flag", false);
         a.SetInteger("n", 3);
       },
       "E"},
      {"exit time waits for the end of the clip",
       [](Animator& a) {
         // Even with both single frames counted, only 0.9 + 2/60 = 0.933 s of the one-second clip
         // have passed.
         a.SetTrigger("go");
         a.Evaluate(kFrame);
         a.Evaluate(0.9f);
       },
       "C"},
      {"exit time reached",
       [](Animator& a) {
         a.SetTrigger("go");
         a.Evaluate(kFrame);
         a.Evaluate(1.0f);
       },
       "A"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Puts the state and the parameters back, so a row does not inherit what the row before it
    // set.
    rig.animator->Rebind();
    row.act(*rig.animator);
    rig.animator->Evaluate(kFrame);
    EXPECT_EQ(rig.animator->currentStateName(), row.state);
    // The clip of the state reached is what the bone shows.
    const int index = rig.animator->runtimeController()->FindState(row.state);
    // States are listed in the order of their clips' heights, so the index is also the expected y:
    // 0 for A, 4 for E.
    EXPECT_FLOAT_EQ(rig.bone->localPosition().y, static_cast<float>(index));
  }
}

TEST_F(Transitions, ATriggerIsConsumedByOneTransition) {
  rig.animator->SetTrigger("go");
  std::vector<std::string> visited;
  // Four seconds, while C lasts one: long enough for a second visit to C to show up.
  for (int frame = 0; frame < 240; ++frame) {
    rig.animator->Evaluate(kFrame);
    const std::string state(rig.animator->currentStateName());
    // Only changes of state are recorded, not every frame.
    if (visited.empty() || visited.back() != state) visited.push_back(state);
  }
  // C once, back to A by exit time, and not into C again: the trigger was spent.
  EXPECT_EQ(visited, (std::vector<std::string>{"C", "A"}));
}

TEST_F(Transitions, ATriggerWaitsForATransitionThatCanTakeIt) {
  rig.animator->SetTrigger("go");
  rig.animator->ResetTrigger("go");
  rig.animator->Evaluate(kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "A");  // a reset trigger is gone

  rig.animator->SetTrigger("go");
  rig.animator->Evaluate(kFrame);
  ASSERT_EQ(rig.animator->currentStateName(), "C");
  // Set again in C: the only transition testing it leads to C itself, so it stays set...
  rig.animator->SetTrigger("go");
  // Two halves add up to the clip's one second, so the exit time is reached on the second and not
  // on the first.
  rig.animator->Evaluate(0.5f);
  EXPECT_EQ(rig.animator->currentStateName(), "C");
  rig.animator->Evaluate(0.5f);
  EXPECT_EQ(rig.animator->currentStateName(), "A");
  // ...and is taken as soon as a state can use it, once.
  rig.animator->Evaluate(kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "C");
  rig.animator->Evaluate(1.0f);
  // If the trigger were still set, this frame would lead from A into C again.
  rig.animator->Evaluate(kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "A");
}

TEST_F(Transitions, RebindReturnsToTheInitialState) {
  rig.bone->SetLocalPosition({5, 6, 7});
  rig.animator->Evaluate(kFrame);  // binds: (5, 6, 7) is the bone's initial value
  // Now both A to D (below -1) and A to E (flag) can be taken; D wins, being listed first.
  rig.animator->SetInteger("n", -5);
  rig.animator->SetBool("flag", true);
  rig.animator->Evaluate(kFrame);
  rig.animator->Evaluate(0.3f);
  ASSERT_EQ(rig.animator->currentStateName(), "D");
  ASSERT_FLOAT_EQ(rig.bone->localPosition().y, 3.0f);

  rig.animator->Rebind();
  // Rebind itself puts the bone back to its bound value; no Evaluate runs in between.
  EXPECT_EQ(rig.bone->localPosition(), glm::vec3(5, 6, 7));
  EXPECT_EQ(rig.animator->GetInteger("n"), 0);
  EXPECT_FALSE(rig.animator->GetBool("flag"));
  EXPECT_EQ(rig.animator->currentStateName(), "A");
  EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 0.0f);
}

TEST_F(Transitions, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    rig.animator->SetInteger("missing", 1);
    rig.animator->SetInteger("flag", 1);  // a flag, not an integer
  }
  rig.animator->Evaluate(kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "A");
  // Three rounds of calls, but one warning for each parameter.
  EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter 'missing'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'flag' is a flag, not an integer"), 1);
}

// Clips that hold the bone at heights 0 and 2, blended over 0.2 s.
class Blending : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A single key per track holds the pose still, so during a blend the values depend on the
    // weight alone.
    AddClip("Low", R"({"loop": true, "length": 1, "tracks": [{"path": "Bone",
                       "position": [[0, [0, 0, 0]]], "scale": [[0, [1, 1, 1]]]}]})");
    AddClip("High", R"({"loop": true, "length": 1, "tracks": [{"path": "Bone",
                        "position": [[0, [0, 2, 0]]], "rotation": [[0, [0, 90, 0]]]}]})");
    AddController("Blend", R"({
      "parameters": [{"name": "up", "type": "bool"}],
      "states": [{"name": "Low", "clip": "Low"}, {"name": "High", "clip": "High"}],
      "transitions": [{"from": "Low", "to": "High", "duration": 0.2,
                       "conditions": [{"parameter": "up"}]}]})");
  }
  SceneHarness h;
  Rig rig = MakeRig(h, "Blend");
};

TEST_F(Blending, ACrossFadeMixesBothClipsByElapsedTime) {
  // Set before the first Evaluate, which binds the bone, so 3 becomes the bound scale.
  rig.bone->SetLocalScale({3, 3, 3});
  rig.animator->Evaluate(kFrame);
  rig.animator->SetBool("up", true);
  rig.animator->Evaluate(kFrame);  // the blend starts with no weight on High
  EXPECT_TRUE(rig.animator->isInTransition());
  EXPECT_EQ(rig.animator->nextStateName(), "High");
  EXPECT_FLOAT_EQ(rig.bone->localPosition().y, 0.0f);

  // Half of the 0.2 s blend, so a weight of 0.5: height 0 to 2 gives 1, scale 1 to 3 gives 2, and
  // a turn of 0 to 90 degrees gives 45.
  rig.animator->Evaluate(0.1f);
  EXPECT_NEAR(rig.bone->localPosition().y, 1.0f, 1e-5f);
  // High leaves scale alone and Low leaves rotation alone: each blends against the bone's
  // bound value (scale 3 and no turn), so neither is left where the other clip put it.
  EXPECT_NEAR(rig.bone->localScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(rig.bone->localRotation())), 45.0f, 1e-3f);

  // The blend is complete. High has no scale track, so the scale is back at the bound 3.
  rig.animator->Evaluate(0.1f);
  EXPECT_FALSE(rig.animator->isInTransition());
  EXPECT_EQ(rig.animator->currentStateName(), "High");
  EXPECT_FLOAT_EQ(rig.bone->localPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(rig.bone->localScale().x, 3.0f);
}

TEST_F(Blending, PlayAndCrossFadeSwitchByName) {
  // Needs no transition or parameter: 'up' stays false here, and the controller has no way from
  // High to Low.
  rig.animator->Play("High");
  rig.animator->Evaluate(kFrame);
  EXPECT_FLOAT_EQ(rig.bone->localPosition().y, 2.0f);
  rig.animator->CrossFade("Low", 0.5f);
  // Half of the 0.5 s fade, so the height is midway from 2 to 0. Unlike a transition started by a
  // condition, the fade already advances in the first Evaluate after the call.
  rig.animator->Evaluate(0.25f);
  EXPECT_NEAR(rig.bone->localPosition().y, 1.0f, 1e-5f);
}

// The scene evaluates animators after Update and before LateUpdate.
class SetsInUpdateReadsInLate : public Component {
 public:
  Animator* animator = nullptr;
  // Neither clip's height, so a LateUpdate that did not run cannot pass for a right answer.
  float seenInLate = -1.0f;
  Transform* bone = nullptr;
  void Update() override { animator->SetBool("up", true); }
  void LateUpdate() override { seenInLate = bone->localPosition().y; }
};

TEST_F(Blending, TheFramePoseIsReadyForLateUpdate) {
  // The same states as "Blend", but the transition has no duration. High then shows in full in the
  // frame that sets the flag, where a blend would still start at height 0.
  AddController("Snap", R"({
      "parameters": [{"name": "up", "type": "bool"}],
      "states": [{"name": "Low", "clip": "Low"}, {"name": "High", "clip": "High"}],
      "transitions": [{"from": "Low", "to": "High", "conditions": [{"parameter": "up"}]}]})");
  Rig snap = MakeRig(h, "Snap");
  auto* probe = snap.root->AddComponent<SetsInUpdateReadsInLate>();
  probe->animator = snap.animator;
  probe->bone = snap.bone;
  // One step has to cover Update, the animator and LateUpdate in that order; an animator evaluated
  // before Update would leave the bone at 0.
  h.Step();
  EXPECT_FLOAT_EQ(probe->seenInLate, 2.0f);
}

TEST_F(Blending, ADisabledAnimatorHoldsStillAndRestartsWhenEnabledAgain) {
  struct Row {
    bool keepState;
    const char* stateAfterEnable;
  };
  for (const Row row : {Row{false, "Low"}, Row{true, "High"}}) {
    SCOPED_TRACE(row.keepState);
    Rig r = MakeRig(h, "Blend");
    r.animator->keepStateOnDisable = row.keepState;
    r.animator->SetBool("up", true);
    // Half a second, well past the 0.2 s blend, so the animator has settled in High.
    h.Step(30);
    ASSERT_EQ(r.animator->currentStateName(), "High");
    r.animator->SetEnabled(false);
    r.bone->SetLocalPosition({0, 7, 0});
    h.Step(10);
    EXPECT_FLOAT_EQ(r.bone->localPosition().y, 7.0f);  // not evaluated while disabled
    // With the flag cleared, Low has no reason to lead on to High, and High has no transition
    // back, so the state seen depends on keepStateOnDisable alone.
    r.animator->SetBool("up", false);
    r.animator->SetEnabled(true);
    // Read with no frame in between: the restart happens on enabling, not at the next evaluation.
    EXPECT_EQ(r.animator->currentStateName(), row.stateAfterEnable);
  }
}

TEST(AnimatorSystemTest, EvaluatesEnabledAnimatorsOnly) {
  SceneHarness h;
  AddClip("Rise", R"({"length": 1, "tracks": [{"path": "Bone",
                      "position": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]})");
  AddController("Rise", R"({"states": [{"name": "Rise", "clip": "Rise"}]})");
  Rig a = MakeRig(h, "Rise");
  Rig b = MakeRig(h, "Rise");
  // Switched off before the first step, so this rig is left out of the count and its bone stays at
  // 0.
  b.root->SetActive(false);
  h.Step(30);
  EXPECT_EQ(h.scene().GetSystem<AnimatorSystem>()->animatorCount(), 1);
  // Thirty frames are 0.5 s of a clip that rises by 1 per second. The tolerance of 0.02 allows for
  // one frame more or less, about 0.017.
  EXPECT_NEAR(a.bone->localPosition().y, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(b.bone->localPosition().y, 0.0f);
  h.scene().Destroy(a.root);
  h.Step();
  // Zero, as the other rig still exists but is inactive.
  EXPECT_EQ(h.scene().GetSystem<AnimatorSystem>()->animatorCount(), 0);
}

}  // namespace
}  // namespace sky
