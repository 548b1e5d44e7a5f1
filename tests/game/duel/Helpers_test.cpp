// The small helpers the duel's props use (spinning, facing the camera, a colour of their own,
// the prop variant per environment and its drop) and the enemy count on the attempt line.

#include <algorithm>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Preferences.h"
#include "game/GameComponents.h"
#include "game/bot/RunRecorder.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/Weapon.h"
#include "game/player/LookAtCamera.h"
#include "game/player/RandomColor.h"
#include "game/player/Rotation.h"
#include "game/progression/EnvironmentManager.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {
namespace {

// Checks small prop components by building them in a fresh scene and comparing transforms, colours
// or active flags with values worked out by hand. The fixture supplies the scene, a parameterised
// child reuses it for the prop variants, and the attempt line needs no scene at all. Components do
// their work on activation or during a step, so fields and stored preferences have to be set
// before that.
class HelpersTest : public ::testing::Test {
 protected:
  HelpersTest() { RegisterGameComponents(); }
  // Preferences outlive the scene, so the key is dropped after each test, passed or failed;
  // otherwise one variant case would leave its environment to the next.
  ~HelpersTest() override { sky::Preferences::DeleteKey("Environment"); }
  sky::testing::SceneHarness h;
};

// Measures the one rotation that leads from a to b, so a single tolerance in degrees covers errors
// about any axis.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST_F(HelpersTest, RotationTurnsFrameTimeTimesSpeedAboutEachChosenAxisInOrder) {
  Rotation* spin = h.Create("Hook")->AddComponent<Rotation>();
  spin->x = spin->z = true;
  spin->speed = 90;
  const glm::quat before = spin->transform().localRotation();
  h.Step();
  // 90 degrees a second over a frame of 1/60 s is 1.5 degrees.
  const float step = glm::radians(1.5f);
  // Multiplying on the right turns about the object's own axes, x before z. Swapping the two would
  // end about 0.04 degrees off, far beyond the 0.001 allowed, so the order is tested too.
  const glm::quat expected =
      before * glm::angleAxis(step, glm::vec3(1, 0, 0)) * glm::angleAxis(step, glm::vec3(0, 0, 1));
  EXPECT_LT(AngleDegrees(spin->transform().localRotation(), expected), 1e-3f);

  spin->reverse = true;
  h.Step();
  // Reversing keeps x before z and flips only the signs. That is not an exact undo, which would
  // need z first, so the result is compared with this product and not with the starting rotation.
  const glm::quat back = expected * glm::angleAxis(-step, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(-step, glm::vec3(0, 0, 1));
  EXPECT_LT(AngleDegrees(spin->transform().localRotation(), back), 1e-3f)
      << "reversed, each axis turns the other way";
}

TEST_F(HelpersTest, LookAtCameraKeepsItsForwardOnTheMainCamera) {
  sky::GameObject* eye = h.Create("Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition({3, 4, -8});
  eye->AddComponent<sky::Camera>();
  LookAtCamera* sign = h.Create("Sign")->AddComponent<LookAtCamera>();
  sign->transform().SetPosition({0, 2, 5});
  h.Step();
  const glm::vec3 toCamera = glm::normalize(glm::vec3(3, 4, -8) - glm::vec3(0, 2, 5));
  // For unit vectors a dot product above 0.9999 means less than one degree between them.
  EXPECT_GT(glm::dot(sign->transform().forward(), toCamera), 0.9999f);
  // Same height and depth as the sign, so the direction to the camera is exactly -x. Turning again
  // shows that the facing follows a camera that moves.
  eye->transform().SetPosition({-6, 2, 5});
  h.Step();
  EXPECT_GT(glm::dot(sign->transform().forward(), glm::vec3(-1, 0, 0)), 0.9999f);
}

TEST_F(HelpersTest, RandomColorStaysInItsRangesAndFullValueIsFullBrightness) {
  RandomColor ranges;
  // Hues 0.05 to 0.11 are 18 to 40 degrees of the colour circle, between red and yellow, where red
  // is the largest channel and blue the smallest.
  ranges.hueMin = 0.05f;
  ranges.hueMax = 0.11f;
  ranges.saturationMin = 0.5f;
  ranges.saturationMax = 0.7f;
  ranges.valueMin = ranges.valueMax = 1.0f;
  for (int i = 0; i < 200; ++i) {
    const glm::vec4 c = ranges.Draw();
    EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f) << "value 1 is full brightness";
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(c.r, 1.0f) << "an orange hue: red leads";
    // With value 1 the smallest channel is 1 minus the saturation, so 1 - b gives the saturation
    // back: b = 0.4 means 0.6.
    EXPECT_GE(1.0f - c.b, 0.5f - 1e-5f);
    EXPECT_LE(1.0f - c.b, 0.7f + 1e-5f);
  }
  EXPECT_EQ(HsvToRgb(1.0f / 3.0f, 1.0f, 1.0f), glm::vec4(0, 1, 0, 1));
}

TEST_F(HelpersTest, RandomColorPaintsEachObjectOnItsOwn) {
  auto make = [&] {
    sky::GameObject* club = h.Create("Club");
    // Inactive until valueMin is set. The colour is read back without a step, so activation itself
    // has to paint.
    club->SetActive(false);
    club->AddComponent<sky::MeshRenderer>();
    RandomColor* paint = club->AddComponent<RandomColor>();
    paint->valueMin = 0.2f;
    club->SetActive(true);
    return club->GetComponent<sky::MeshRenderer>();
  };
  const sky::MeshRenderer* a = make();
  const sky::MeshRenderer* b = make();
  EXPECT_NE(a->color, b->color);
  EXPECT_NE(a->color, glm::vec4(1.0f));
}

// The environment in use picks the prop's model (the stored one where no environment manager
// runs); past the last variant, the last one shows.
struct VariantCase {
  bool manager;
  int environment;
  int shown;
};

class WeaponVariantTest : public HelpersTest, public ::testing::WithParamInterface<VariantCase> {
 protected:
};

TEST_P(WeaponVariantTest, ShowsTheCurrentEnvironmentsVariantClamped) {
  if (GetParam().manager) {
    // For index 1 the stored 0 would show the other variant, so reading the wrong source fails.
    MakeGameManagers(h, kEnvironments).environments->environmentIndex = GetParam().environment;
    sky::Preferences::SetInt("Environment", 0);  // the stored value plays no part then
  } else {
    sky::Preferences::SetInt("Environment", GetParam().environment);
  }
  sky::GameObject* prop = h.Create("Club");
  Weapon* weapon = prop->AddComponent<Weapon>();
  for (int i = 0; i < 2; ++i) {
    sky::GameObject* variant = h.Create("Variant", prop);
    // Both start hidden, so the weapon has to switch the right one on.
    variant->SetActive(false);
    weapon->meshes.emplace_back(variant);
  }
  h.Step();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(weapon->meshes[i]->activeSelf(), i == GetParam().shown) << "variant " << i;
  }
}

// Two variants leave 0 and 1 as valid indices: 4 and 7 come down to 1, and -3 comes up to 0.
INSTANTIATE_TEST_SUITE_P(Environments, WeaponVariantTest,
                         ::testing::Values(VariantCase{true, 1, 1}, VariantCase{true, 4, 1},
                                           VariantCase{true, -3, 0}, VariantCase{false, 0, 0},
                                           VariantCase{false, 1, 1}, VariantCase{false, 7, 1}));

TEST_F(HelpersTest, ADroppedWeaponLeavesTheHandAtItsNaturalSize) {
  sky::GameObject* hand = h.Create("Hand");
  // Hand 0.5 times model 2.0 gives size 1 while held; after the drop, prop and model must each be
  // at 1 to keep that size.
  hand->transform().SetLocalScale(glm::vec3(0.5f));
  sky::GameObject* prop = h.Create("Club", hand);
  Weapon* weapon = prop->AddComponent<Weapon>();
  sky::GameObject* model = h.Create("MeshRoot", prop);
  model->transform().SetLocalScale(glm::vec3(2.0f));
  weapon->meshRoot = &model->transform();
  weapon->FixScale();
  h.Step();
  EXPECT_EQ(prop->transform().parent(), &hand->transform()) << "the hand lets go first";
  h.StepSeconds(0.15);
  EXPECT_EQ(prop->transform().parent(), nullptr);
  EXPECT_EQ(prop->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(model->transform().localScale(), glm::vec3(1.0f));
}

TEST(AttemptLineTest, CountsTheLevelsEnemiesByType) {
  AttemptRecord record;
  record.templateName = "level_duel_01";
  EXPECT_NE(ToJsonLine(record).find(",\"skins\":0,\"enemies\":{},"), std::string::npos)
      << ToJsonLine(record);
  // Types with a count of zero stay out of the object, which is why the untouched record above
  // prints empty braces.
  record.enemies[static_cast<int>(EnemyType::Normal)] = 4;
  record.enemies[static_cast<int>(EnemyType::Gun)] = 1;
  const std::string line = ToJsonLine(record);
  EXPECT_NE(line.find(",\"enemies\":{\"Normal\":4,\"Gun\":1},"), std::string::npos) << line;
}

}  // namespace
}  // namespace game::testing
