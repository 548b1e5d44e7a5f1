#include <gtest/gtest.h>

#include "AnimationTestKit.h"
#include "engine/animation/AnimationProperties.h"

namespace sky {
namespace {

using testing::AddClip;
using testing::AddController;
using testing::MakeRig;
using testing::Rig;
using testing::SceneHarness;

// A value exposed to clips through a registered getter and setter.
class Glow : public Component {
 public:
  float level = 0.25f;
};

// A value reached only through its declared scene field.
class Fade : public Component {
 public:
  float alpha = 1.0f;
  static void Describe(FieldSet<Fade>& f) { f.Field("alpha", &Fade::alpha); }
};

class AnimatedProperties : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AnimationProperties::Register<Glow>(
        "Glow.level", [](const Glow& g) { return g.level; }, [](Glow& g, float v) { g.level = v; });
    ComponentRegistry::Register<Fade>("Fade");
    AddClip("Brighten", R"({"length": 1, "floats": [
      {"path": "Bone", "property": "Glow.level", "keys": [[0, 0], [1, 1]]},
      {"path": "", "property": "Fade.alpha", "keys": [[0, 1], [1, 0]]}]})");
    AddClip("Dark", R"({"length": 1})");
    AddController("Brighten", R"({
      "parameters": [{"name": "off", "type": "bool"}],
      "states": [{"name": "Brighten", "clip": "Brighten"}, {"name": "Dark", "clip": "Dark"}],
      "transitions": [{"from": "Brighten", "to": "Dark", "conditions": [{"parameter": "off"}]}]})");
  }
};

TEST_F(AnimatedProperties, FloatTracksDriveRegisteredPropertiesAndSceneFields) {
  SceneHarness h;
  Rig rig = MakeRig(h, "Brighten");
  Glow* glow = rig.bone->gameObject().AddComponent<Glow>();
  Fade* fade = rig.root->AddComponent<Fade>();
  rig.animator->Evaluate(0.0f);
  rig.animator->Evaluate(0.5f);
  EXPECT_FLOAT_EQ(glow->level, 0.5f);
  EXPECT_FLOAT_EQ(fade->alpha, 0.5f);

  // A state that leaves them alone: the readable property returns to its bound value, the
  // set-only field keeps its last one.
  rig.animator->SetBool("off", true);
  rig.animator->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(glow->level, 0.25f);
  EXPECT_FLOAT_EQ(fade->alpha, 0.5f);
}

TEST_F(AnimatedProperties, AMissingComponentIsNotBound) {
  SceneHarness h;
  Rig rig = MakeRig(h, "Brighten");
  EXPECT_FALSE(BindFloatProperty(*rig.root, "Glow.level"));
  EXPECT_FALSE(BindFloatProperty(*rig.root, "Fade.nothing"));
  rig.animator->Evaluate(0.5f);  // nothing to drive: no crash, no writes
  Glow* late = rig.bone->gameObject().AddComponent<Glow>();
  rig.animator->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(late->level, 0.25f);  // bound only by a Rebind
  rig.animator->Rebind();
  rig.animator->Evaluate(0.5f);
  EXPECT_FLOAT_EQ(late->level, 0.5f);
}

}  // namespace
}  // namespace sky
