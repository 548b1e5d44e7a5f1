// The small pieces around the throwables: the coin the player character walks into, the floor
// patch that shows one of its shapes, and the surface the rope is shot at where it was touched.

#include <memory>
#include <set>

#include "DragWorld.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/services/doubles/ServiceDoubles.h"
#include "engine/time/Random.h"
#include "game/platforms/Coin.h"
#include "game/platforms/Floor.h"
#include "game/rope/ControllerDetector.h"

namespace game::testing {
namespace {

class CoinPickup : public DragWorld {
 protected:
  CoinPickup() {
    previousHaptics = sky::Services::Current().haptics;
    InstallHaptics(haptics);

    coinObject = h.Create("Coin");
    coinObject->transform().SetPosition({0.0f, 0.8f, 3.0f});
    box = coinObject->AddComponent<sky::Collider>();
    box->size = {0.6f, 0.8f, 0.6f};
    box->isTrigger = true;
    coin = coinObject->AddComponent<Coin>();
    coin->increaseText = "coin_text";
    coin->particle = "hit_effect";
    coin->showText = true;
    coin->showParticle = false;
    spin = h.Create("Spin", coinObject)->AddComponent<sky::Animator>();
    spin->SetEnabled(false);

    // The player character walks on a kinematic body, as the navigation agent drives it.
    walker = &player->gameObject();
    walker->tag = "Player";
    walker->transform().SetPosition(kAside);
    walker->AddComponent<sky::RigidBody>()->isKinematic = true;
    walker->AddComponent<sky::Collider>()->size = {0.6f, 1.8f, 0.6f};
    h.Step();
  }
  ~CoinPickup() override { InstallHaptics(previousHaptics); }

  static void InstallHaptics(std::shared_ptr<sky::Haptics> device) {
    sky::Services services;
    services.haptics = std::move(device);
    sky::Services::Install(std::move(services));
  }

  // Into the coin in one step, and a few frames for the overlap to be reported.
  void Enter(sky::GameObject* who) {
    who->transform().SetPosition(kInside);
    h.Step(3);
  }
  void Leave(sky::GameObject* who) {
    who->transform().SetPosition(kAside);
    h.Step(3);
  }

  static constexpr glm::vec3 kAside{-4.0f, 0.9f, 3.0f};
  static constexpr glm::vec3 kInside{0.0f, 0.9f, 3.0f};
  std::shared_ptr<sky::HapticsDouble> haptics = std::make_shared<sky::HapticsDouble>();
  std::shared_ptr<sky::Haptics> previousHaptics;
  sky::GameObject* coinObject = nullptr;
  sky::Collider* box = nullptr;
  Coin* coin = nullptr;
  sky::Animator* spin = nullptr;
  sky::GameObject* walker = nullptr;
};

TEST_F(CoinPickup, PaysOneCoinOnceToThePlayerAndGoesAfterTheAnimation) {
  // Anything else passing through is not paid.
  sky::GameObject* crate = h.Create("Crate");
  crate->transform().SetPosition(kAside);
  crate->AddComponent<sky::RigidBody>()->isKinematic = true;
  crate->AddComponent<sky::Collider>()->size = glm::vec3(0.5f);
  h.Step();
  Enter(crate);
  Leave(crate);
  EXPECT_EQ(coins->LevelCoin(), 0);
  EXPECT_TRUE(box->enabled());

  sky::Ref<sky::GameObject> alive = coinObject;
  walker->transform().SetPosition(kInside);
  int frames = 0;  // until the overlap is reported
  while (coins->LevelCoin() == 0 && frames < 5) {
    h.Step();
    ++frames;
  }
  EXPECT_EQ(coins->LevelCoin(), 1);
  EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 0) << "paid to the level, saved at its end";
  EXPECT_EQ(haptics->played, std::vector{sky::HapticPreset::MediumImpact});
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(spin->enabled());
  EXPECT_NE(h.scene().Find("CoinText"), nullptr);
  EXPECT_EQ(h.scene().Find("HitEffect"), nullptr) << "the particle is switched off";

  // Walking through again while the coin animates pays nothing more.
  Leave(walker);
  Enter(walker);
  EXPECT_EQ(coins->LevelCoin(), 1);
  EXPECT_EQ(haptics->played.size(), 1u);

  h.Step(24 - 6);  // 0.4 s after the pickup
  EXPECT_TRUE(alive);
  h.Step(4);  // 0.47 s
  EXPECT_FALSE(alive);
}

TEST_F(CoinPickup, ShowsTheParticleWhenAskedAndNothingWhenBothAreOff) {
  coin->showText = false;
  coin->showParticle = true;
  Enter(walker);
  EXPECT_EQ(coins->LevelCoin(), 1);
  EXPECT_EQ(h.scene().Find("CoinText"), nullptr);
  EXPECT_NE(h.scene().Find("HitEffect"), nullptr);
}

// Floor patches come from a template whose shapes are its children, as shipped.
class FloorPatch : public DragWorld {
 protected:
  sky::GameObject* Spawn(const char* json) {
    prefabs.push_back(sky::AssetDatabase::Instance().BuildFromText("floor", json));
    return h.scene().Instantiate(*prefabs.back());
  }
  std::vector<std::unique_ptr<sky::Prefab>> prefabs;
};

constexpr const char* kThreeShapes = R"({
  "name": "floor", "components": [{"type": "Floor", "shapes": ["Tiles", "Planks", "Moss"]}],
  "children": [{"name": "Tiles"}, {"name": "Planks", "active": false},
               {"name": "Moss", "active": false}]
})";

TEST_F(FloorPatch, ShowsExactlyOneShapeChosenAtRandom) {
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    sky::Random::InitState(seed);
    sky::GameObject* floor = Spawn(kThreeShapes);
    int shown = 0;
    for (sky::Transform* child : floor->transform().children()) {
      if (!child->gameObject().activeSelf()) continue;
      ++shown;
      seen.insert(child->gameObject().name);
    }
    EXPECT_EQ(shown, 1) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 3u) << "every shape can come up";
}

TEST_F(FloorPatch, AFloorWithNoShapesShowsNothingAndDoesNotFail) {
  h.Step();  // the platform's own start-up notes are not the floor's
  sky::LogCapture log;
  sky::GameObject* floor = Spawn(R"({"name": "floor", "components": [{"type": "Floor"}]})");
  h.Step();
  ASSERT_NE(floor, nullptr);
  EXPECT_TRUE(floor->GetComponent<Floor>()->shapes.empty());
  EXPECT_EQ(log.Count(sky::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(sky::LogLevel::Warning), 0);
}

class RopeSurface : public DragWorld {
 protected:
  RopeSurface() {
    sky::GameObject* wall = h.Create("Wall", platformObject);
    wall->transform().SetPosition({0.0f, 1.5f, 6.0f});
    wall->AddComponent<sky::Collider>()->size = {4.0f, 3.0f, 0.2f};
    detector = wall->AddComponent<ControllerDetector>();
    h.Step();
  }
  ControllerDetector* detector = nullptr;
};

TEST_F(RopeSurface, ShootsTheRopeAtTheTouchedPointInPlayAndPullsItOnRelease) {
  ASSERT_TRUE(detector->clickedObject);
  EXPECT_EQ(detector->player.get(), player);
  EXPECT_EQ(detector->platform.get(), platform);
  const glm::vec3 front{1.0f, 2.0f, 5.9f};  // a point on the wall's face, off its centre
  const glm::vec3 screen = camera->WorldToScreenPoint(front);
  const glm::vec2 finger{screen.x, screen.y};

  gameManager->gameState = GameState::GameOver;
  h.TouchDown(finger);
  h.Step();
  EXPECT_FALSE(player->RopeOut());
  EXPECT_FALSE(player->ropeTarget);
  h.TouchUp(finger);
  h.Step();

  gameManager->gameState = GameState::Play;
  h.TouchDown(finger);
  h.Step();
  EXPECT_TRUE(player->RopeOut());
  EXPECT_NEAR(detector->worldPosition.x, front.x, 1e-3f);
  EXPECT_NEAR(detector->worldPosition.y, front.y, 1e-3f);
  EXPECT_NEAR(detector->worldPosition.z, front.z, 1e-3f);
  // The rope sticks at the touched height and side, on the surface's own depth.
  sky::Transform& marker = detector->clickedObject->transform();
  EXPECT_EQ(player->ropeTarget.get(), &marker);
  EXPECT_EQ(player->handLookTarget.get(), &detector->transform());
  EXPECT_NEAR(marker.position().x, front.x, 1e-3f);
  EXPECT_NEAR(marker.position().y, front.y, 1e-3f);
  EXPECT_NEAR(marker.position().z, 6.0f, 1e-3f);

  h.TouchUp(finger);
  h.Step();
  EXPECT_FALSE(player->RopeOut());

  // The marker goes with its surface.
  sky::Ref<sky::GameObject> markerObject = detector->clickedObject;
  h.scene().Destroy(&detector->gameObject());
  h.Step();
  EXPECT_FALSE(markerObject);
}

}  // namespace
}  // namespace game::testing
