// The bodies an animated enemy leaves when it dies, made with the level from the shipped
// templates: parked out of play until a death, then shown where the death happens, parts and
// physics together, without touching the heap.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/memory/AllocationCounter.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/render/RenderAssets.h"
#include "engine/sequences/Sequence.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Ragdoll.h"

namespace game::testing {
namespace {

constexpr const char* kPlain = "ragdoll_plain";
constexpr const char* kSpin = "ragdoll_spin";
constexpr int kPlainParts = 11;  // the shipped templates' capsules

class DeathBodyTest : public EnemyFixture {
 protected:
  DeathBodyTest() {
    sky::RegisterRenderComponents();
    sky::RegisterAnimationAssets();
    static const bool loaded = sky::AssetDatabase::Instance().LoadAll(SKY_ASSETS_DIR);
    EXPECT_TRUE(loaded);
    bodiesBefore = Physics().world().BodyCount();
    // The first two die to warm what deaths use (the start queue's two buffers among them, as
    // a level's load does), the third is measured, the last keeps the platform busy.
    for (int i = 0; i < 4; ++i) enemies.push_back(MakeEnemy(i));
    h.Step();
  }

  sky::PhysicsSystem& Physics() { return sky::PhysicsSystem::Of(h.scene()); }

  Enemy* MakeEnemy(int i) {
    sky::GameObject* root = h.Create("Runner" + std::to_string(i), platformObject);
    root->transform().SetPosition({2.0f * i, 0.0f, 3.0f});
    Enemy* enemy = root->AddComponent<Enemy>();
    enemy->ragdoll = kPlain;
    enemy->spinRagdoll = kSpin;
    enemy->reForce = 2.0f;
    return enemy;
  }

  // The inactive roots of that template's copies.
  std::vector<sky::GameObject*> Parked(const std::string& name) {
    std::vector<sky::GameObject*> out;
    for (sky::GameObject* root : h.scene().roots()) {
      if (root->name == name && !root->activeSelf()) out.push_back(root);
    }
    return out;
  }

  int bodiesBefore = 0;
  std::vector<Enemy*> enemies;
};

TEST_F(DeathBodyTest, ParkedBodiesAreBuiltButNeitherSimulatedNorFound) {
  ASSERT_EQ(Parked(kPlain).size(), 4u);
  ASSERT_EQ(Parked(kSpin).size(), 4u);
  sky::GameObject* body = Parked(kPlain).front();
  const sky::Puppet* puppet = body->GetComponentInChildren<sky::Puppet>(true);
  ASSERT_NE(puppet, nullptr);
  EXPECT_EQ(puppet->bodies().size(), size_t(kPlainParts)) << "the puppet built at load";
  ASSERT_NE(puppet->target.get(), nullptr) << "and made its pose";

  const glm::vec3 hips = puppet->hips()->transform().position();
  h.Step(30);
  EXPECT_EQ(puppet->hips()->transform().position(), hips) << "a parked body does not fall";
  EXPECT_EQ(Physics().world().BodyCount(), bodiesBefore);
  EXPECT_TRUE(h.scene().FindObjectsOfType<sky::Puppet>().empty());
  EXPECT_EQ(h.scene().FindObjectOfType<Ragdoll>(), nullptr);
  EXPECT_EQ(h.scene().Find(kPlain), nullptr);
  EXPECT_EQ(platform->enemies.size(), 4u) << "only the enemies are counted";
}

struct ShowCase {
  const char* name;
  bool thrown;  // at a death position: the spinning body, flung left
};

class DeathBodyShowTest : public DeathBodyTest, public ::testing::WithParamInterface<ShowCase> {
 protected:
  void Kill(Enemy* enemy, sky::Transform* at) {
    enemy->direction = Direction::Left;
    enemy->Death(GetParam().thrown ? at : nullptr);
  }
};

TEST_P(DeathBodyShowTest, ShownAtTheDeathWithItsPartsAndBodiesThereWithoutAllocating) {
  const char* name = GetParam().thrown ? kSpin : kPlain;
  sky::GameObject* at = h.Create("At");
  at->transform().SetPositionAndRotation({5, 1, -2}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  // What a level start reserves for play, and a first death to warm the rest.
  Physics().ReserveForScene(8);
  sky::ReserveBulletBlocks(64, 8 * 1024);
  sky::ReserveSequenceFrames(8, 1024);
  Kill(enemies[0], &at->transform());
  h.Step();
  Kill(enemies[1], &at->transform());
  h.StepSeconds(4.0);
  ASSERT_EQ(Parked(name).size(), 2u);

  Enemy* dying = enemies[2];
  const glm::vec3 where =
      GetParam().thrown ? at->transform().position() : dying->transform().position();
  const glm::quat facing =
      GetParam().thrown ? at->transform().rotation() : dying->transform().rotation();
  std::uint64_t before = sky::ThreadAllocations();
  Kill(dying, &at->transform());
  std::uint64_t made = sky::ThreadAllocations() - before;
  std::vector<sky::GameObject*> shown;
  for (sky::GameObject* root : h.scene().roots()) {
    if (root->name == name && root->activeSelf() && !root->destroyPending()) shown.push_back(root);
  }
  ASSERT_EQ(shown.size(), 1u);
  const sky::Puppet* puppet = shown[0]->GetComponentInChildren<sky::Puppet>();
  ASSERT_NE(puppet, nullptr);
  sky::RigidBody* hips = puppet->hips()->GetComponent<sky::RigidBody>();
  before = sky::ThreadAllocations();
  const bool built = static_cast<bool>(hips->bodyId());  // the next physics use makes them all
  made += sky::ThreadAllocations() - before;
  EXPECT_TRUE(built);
  EXPECT_EQ(made, 0u);

  EXPECT_LT(glm::distance(shown[0]->transform().position(), where), 1e-4f);
  // Parts sit where the template has them on the shown root, and their bodies with them.
  const sky::Transform& root = shown[0]->transform();
  const glm::vec3 local =
      glm::inverse(root.rotation()) * (hips->transform().position() - root.position());
  EXPECT_GT(local.y, 0.8f) << "the hips stand above the root as built";
  EXPECT_LT(glm::distance(hips->position(), hips->transform().position()), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(root.rotation(), facing)), 1.0f - 1e-5f);

  h.Step();
  if (GetParam().thrown) {
    const sky::RigidBody* self = shown[0]->GetComponent<sky::RigidBody>();
    ASSERT_NE(self, nullptr);
    EXPECT_LT(self->velocity().x, -1.0f) << "flung left as a fresh copy is";
  }
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathBodyShowTest,
                         ::testing::Values(ShowCase{"Plain", false}, ShowCase{"Thrown", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
