/*
 * Builds puppets from prefab JSON and checks both the good path and the error path. Text goes
 * through the shared asset database, which returns a prefab and gathers problems on the side, and
 * instantiated copies must each own a separate body tied to their own pose. Because the problem
 * list outlives a test, both tests clear it before they build.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/puppet/PuppetFixture.h"

namespace sky::testing {
namespace {

using PuppetPrefabTest = PuppetFixture;

// An enemy template as the game writes it: the animated pose beside the puppet, which is built
// per copy, boss-sized and limp from the start.
TEST_F(PuppetPrefabTest, EachCopyBuildsItsOwnBodyFromTheTemplate) {
  AssetDatabase::Instance().ClearProblems();
  auto prefab = AssetDatabase::Instance().BuildFromText("Boss", R"({"objects": [
    {"name": "Boss", "children": [
      {"name": "Pose", "children": [{"name": "Hips", "position": [0, 1.52, 0]}]},
      {"name": "Puppet", "components": [
        {"type": "Puppet", "target": "Boss/Pose", "state": "Dead", "restTime": 0.5,
         "description": {"scale": 1.6}}]}]}]})");
  ASSERT_TRUE(prefab && prefab->root());
  ASSERT_TRUE(AssetDatabase::Instance().problems().empty())
      << AssetDatabase::Instance().problems().front().ToString();

  // No step runs before the checks below, so Instantiate alone must have built the parts and put
  // them in Limp mode.
  GameObject* a = h.scene().Instantiate(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  GameObject* b = h.scene().Instantiate(*prefab, {4, 0, 0}, glm::quat(1, 0, 0, 0));
  Puppet* pa = a->transform().Find("Puppet")->gameObject().GetComponent<Puppet>();
  Puppet* pb = b->transform().Find("Puppet")->gameObject().GetComponent<Puppet>();
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->target.get(), a->transform().Find("Pose"));
  EXPECT_EQ(pb->target.get(), b->transform().Find("Pose"));
  EXPECT_EQ(pa->FindBody("Hips")->target.get(), a->transform().Find("Pose/Hips"));
  EXPECT_EQ(pa->mode(), PuppetMode::Limp);
  EXPECT_NE(pa->hips(), pb->hips());
  EXPECT_NEAR(Pos(pb->hips()).x, 4.0f, 1e-3f);
  // 0.95 * 1.6 = 1.52, the height the template gives its Hips bone, so the scaled part starts on
  // the bone it follows.
  EXPECT_NEAR(Pos(pb->hips()).y, 0.95f * 1.6f, 1e-3f);
}

TEST_F(PuppetPrefabTest, BadFieldIsReportedWithFileAndField) {
  AssetDatabase::Instance().ClearProblems();
  auto prefab = AssetDatabase::Instance().BuildFromText(
      "Bad", R"({"objects": [{"name": "Enemy", "components": [
        {"type": "Puppet", "pinWeight": "heavy", "description": {"bodies": [{"bone": 3}]}}]}]})",
      "enemy.json");
  // One problem for the text in pinWeight and one for the number in bone: the first must not hide
  // the second.
  ASSERT_GE(AssetDatabase::Instance().problems().size(), 2u);
  std::string all;
  for (const AssetProblem& p : AssetDatabase::Instance().problems()) all += p.ToString() + "\n";
  EXPECT_NE(all.find("enemy.json"), std::string::npos) << all;
  EXPECT_NE(all.find("pinWeight"), std::string::npos) << all;
  EXPECT_NE(all.find("bone"), std::string::npos) << all;
  AssetDatabase::Instance().ClearProblems();
}

}  // namespace
}  // namespace sky::testing
