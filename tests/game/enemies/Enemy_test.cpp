// The animated enemy: registration with its platform, the sick effect while wrapped, and death
// into a plain or spinning ragdoll with or without a hole mark.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Ragdoll.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// The three templates a death can leave behind, as asset files (asset fields name prefabs).
void WriteTemplates() {
  // SKY_TEST_TMP picks the directory when set; otherwise the system's temporary one is used.
  const char* tmp = std::getenv("SKY_TEST_TMP");
  const fs::path root = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "enemy_assets";
  fs::create_directories(root / "prefabs");
  // Objects are named differently from their files, so a scene lookup for PlainBody, SpinBody or
  // Hole finds the spawned copy. The component type is written Ragdol here although the class is
  // Ragdoll.
  const std::pair<const char*, const char*> files[] = {
      {"TestRagdol", R"({"objects": [{"name": "PlainBody"}]})"},
      {"TestSpinRagdol", R"({"objects": [{"name": "SpinBody", "components": [
          {"type": "Ragdol", "spin": false}]}]})"},
      {"TestHole", R"({"objects": [{"name": "Hole"}]})"},
  };
  // The stream is a temporary that closes at the end of the statement, so each file is complete on
  // disk before LoadAll reads the folder.
  for (const auto& [name, text] : files)
    std::ofstream(root / "prefabs" / (std::string(name) + ".json")) << text;
  sky::AssetDatabase::Instance().LoadAll(root.string());
}

// Builds one enemy with a head, an accessory, a hidden prop and a rope wrapper, under the platform
// it registers with. The closing step lets it start, so each test begins with a registered enemy
// whose start height is recorded.
class EnemyTest : public EnemyFixture {
 protected:
  EnemyTest() {
    WriteTemplates();
    root = h.Create("Goon", platformObject);
    root->transform().SetPosition({1, 0.5f, 2});
    head = h.Create("Head", root);
    head->transform().SetLocalPosition({0, 1.7f, 0});
    glasses = h.Create("Glasses", head);
    glasses->tag = "Accessory";
    bubble = h.Create("Bubble", head);
    bubble->SetActive(false);
    wrapper = h.Create("RopeWrapper", root)->AddComponent<RopeWrapper>();
    // The scale that StopSickEffect is expected to restore.
    wrapper->transform().SetLocalScale({1, 1, 0});
    enemy = root->AddComponent<Enemy>();
    enemy->head = &head->transform();
    enemy->ropeWrapper = wrapper;
    enemy->ragdoll = "TestRagdol";
    enemy->spinRagdoll = "TestSpinRagdol";
    enemy->holeEffect = "TestHole";
    h.Step();
  }

  sky::GameObject* root = nullptr;
  sky::GameObject* head = nullptr;
  sky::GameObject* glasses = nullptr;
  sky::GameObject* bubble = nullptr;
  RopeWrapper* wrapper = nullptr;
  Enemy* enemy = nullptr;
};

TEST_F(EnemyTest, RegistersWithItsPlatformAndCameraGroup) {
  EXPECT_EQ(Count(root), 1);
  const int member = group->FindMember(root->transform());
  ASSERT_GE(member, 0);
  EXPECT_EQ(group->members[member].weight, 1.0f);
  EXPECT_EQ(enemy->startY, 0.5f);
}

TEST_F(EnemyTest, SickEffectStartsOncePerWrapAndPulsesBetweenOnePointTwoAndOnePointFour) {
  wrapper->wrapped = true;
  h.Step();
  EXPECT_TRUE(bubble->activeSelf()) << "the hidden head props show";
  EXPECT_TRUE(glasses->activeSelf());
  // Kept so that a pulse restarted during the loop shows up as a changed handle.
  const sky::SequenceHandle pulse = enemy->scaleHead;
  // A z other than 0 makes the later reset visible.
  wrapper->transform().SetLocalScale({1, 1, 5});

  float highest = 0.0f;
  // Starts above any expected scale, so if the pulse never reaches its top, the 1.21 bound below
  // fails as well.
  float lowestAfterTop = 2.0f;
  for (int frame = 0; frame < 400; ++frame) {
    h.Step();
    const glm::vec3 s = head->transform().localScale();
    ASSERT_FLOAT_EQ(s.x, s.z);
    highest = std::max(highest, s.x);
    // The first rise from 1.0 passes through values under 1.2, so lows count only once the top has
    // been reached.
    if (highest >= 1.395f) lowestAfterTop = std::min(lowestAfterTop, s.x);
  }
  EXPECT_EQ(enemy->scaleHead, pulse) << "one pulse however long the wrap lasts";
  EXPECT_GT(highest, 1.395f);
  EXPECT_LT(highest, 1.415f);
  EXPECT_GT(lowestAfterTop, 1.195f);
  EXPECT_LT(lowestAfterTop, 1.21f);

  // The checks that follow run without a step, so the call itself has to restore head, bubble and
  // wrapper.
  enemy->StopSickEffect();
  EXPECT_EQ(head->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(bubble->activeSelf());
  EXPECT_TRUE(glasses->activeSelf()) << "accessories stay as they are";
  EXPECT_EQ(wrapper->transform().localScale(), glm::vec3(1, 1, 0));
  EXPECT_TRUE(enemy->oneTime);
  // The flag is what starts the effect, so it is cleared before more frames run; a new pulse would
  // hide whether the old one stopped.
  wrapper->wrapped = false;  // released
  h.StepSeconds(0.5);
  EXPECT_EQ(head->transform().localScale(), glm::vec3(1.0f)) << "the pulse has stopped";
}

struct DeathCase {
  const char* name;
  // True passes a transform to Death and expects the spinning body there; false passes null and
  // expects the plain body where the enemy stood.
  bool atPosition;
  float rise;  // of the death position above the start height
  Direction direction;
  bool intoTarget;
  PlatformType platformType;
  // Whether a hole mark is expected, not an input.
  bool hole;
};

class EnemyDeathTest : public EnemyTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(EnemyDeathTest, LeavesARagdollAndMaybeAHoleAndLeavesThePlatform) {
  const DeathCase& c = GetParam();
  platform->platformType = c.platformType;
  sky::GameObject* other = h.Create("Other");
  sky::GameObject* at = h.Create("Body");
  at->transform().SetPosition({4, enemy->startY + c.rise, -1});
  enemy->direction = c.direction;
  enemy->reForce = 2.5f;
  if (c.intoTarget) enemy->ragdollTarget = &other->transform();
  // Turns false once the object is destroyed, which the raw root pointer cannot show.
  sky::Ref<sky::GameObject> self = root;

  enemy->Death(c.atPosition ? &at->transform() : nullptr);
  // Checked before any step: leaving the platform and the camera group happens inside Death, while
  // the object itself is gone only after the next step.
  EXPECT_EQ(Count(root), 0);
  EXPECT_LT(group->FindMember(root->transform()), 0);

  sky::GameObject* body = h.scene().Find(c.atPosition ? "SpinBody" : "PlainBody");
  ASSERT_NE(body, nullptr);
  const glm::vec3 expectedAt =
      c.atPosition ? glm::vec3(4, 0.5f + c.rise, -1) : glm::vec3(1, 0.5f, 2);
  EXPECT_LT(glm::distance(body->transform().position(), expectedAt), 1e-4f);
  h.Step();
  EXPECT_FALSE(self);
  if (c.atPosition) {
    const Ragdoll* spinning = body->GetComponent<Ragdoll>();
    ASSERT_NE(spinning, nullptr);
    // Direction, force and target have to travel from the enemy to the ragdoll it leaves.
    EXPECT_EQ(spinning->direction, c.direction);
    EXPECT_EQ(spinning->reForce, 2.5f);
    EXPECT_EQ(spinning->target.get(), c.intoTarget ? &other->transform() : nullptr);
  }

  sky::GameObject* hole = h.scene().Find("Hole");
  ASSERT_EQ(hole != nullptr, c.hole);
  // References again, since both objects may be destroyed during the waits below. Without a hole,
  // holeRef is empty from the start.
  sky::Ref<sky::GameObject> holeRef = hole, bodyRef = body;
  if (hole) {
    // The death was at y = 1.0 (start 0.5 plus rise 0.5), yet the mark lies at 0.7, tipped by 90
    // degrees about x.
    EXPECT_LT(glm::distance(hole->transform().position(), glm::vec3(4, 0.7f, -1)), 1e-4f);
    EXPECT_NEAR(hole->transform().eulerAngles().x, 90.0f, 1e-3f);
  }
  // The two waits bracket the lifetimes: the hole is gone by about 2.1 s, while the body lasts
  // beyond that but not past about 3.1 s.
  h.StepSeconds(2.1);
  EXPECT_FALSE(holeRef);
  EXPECT_TRUE(bodyRef);
  h.StepSeconds(1.0);
  EXPECT_EQ(static_cast<bool>(bodyRef), c.platformType == PlatformType::Pisa)
      << "ragdolls stay only on the leaning tower";
}

// A hole needs a death position, a rise of no more than 0.5 (0.6 is already too high), no
// direction and no target. The flung and targeted cases use rise 0, so height cannot be what rules
// their hole out.
INSTANTIATE_TEST_SUITE_P(
    Deaths, EnemyDeathTest,
    ::testing::Values(
        DeathCase{"NoPosition", false, 0.0f, Direction::None, false, PlatformType::Normal, false},
        DeathCase{"LowAndStraight", true, 0.5f, Direction::None, false, PlatformType::Normal, true},
        DeathCase{"Raised", true, 0.6f, Direction::None, false, PlatformType::Normal, false},
        DeathCase{"FlungLeft", true, 0.0f, Direction::Left, false, PlatformType::Normal, false},
        DeathCase{"IntoAnother", true, 0.0f, Direction::None, true, PlatformType::Normal, false},
        DeathCase{"LeaningTower", false, 0.0f, Direction::None, false, PlatformType::Pisa, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
