#pragma once
// A level in play reduced to one platform: the game manager object with its managers, a level
// that knows the player, a camera whose view touches are picked through, a ground slab, and a
// platform whose four limit markers bound x to [-3, 3] and y to [0, 4]. The platform spawns its
// drag controller from a template as in a level. Items, obstacles and damage receivers are
// built by the helpers below; templates are written as asset files and loaded.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "game/GameComponents.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/IDamageable.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/feedback/TapticManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/Item.h"
#include "game/rope/Obstacle.h"
#include "game/rope/RopeWrapper.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {

// A damage receiver that counts its hits (the enemies' own receivers have their own tests).
class HitCounter : public sky::Component, public IDamageable {
 public:
  int hits = 0;
  void TakeHit() override { ++hits; }
};

inline constexpr const char* kHandleTemplate = R"({
  "name": "drag_handle",
  "components": [
    {"type": "RigidBody", "isKinematic": true},
    {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
     "autoConfigureConnectedAnchor": false}
  ]
})";
inline constexpr const char* kControllerTemplate = R"({
  "name": "drag_controller",
  "components": [{"type": "DragController", "enabled": false, "rangeType": "RECTANGLE",
                  "moveRange": [100, 100]}]
})";

class DragWorld : public ::testing::Test {
 protected:
  static constexpr float kWidth = 540.0f;  // the headless screen: 540 x 960

  DragWorld() {
    sky::RegisterPhysicsComponents();
    RegisterGameComponents();
    sky::Preferences::DeleteAll();
    LoadTemplates({{"drag_handle", kHandleTemplate},
                   {"drag_controller", kControllerTemplate},
                   {"hit_effect", R"({"name": "HitEffect"})"},
                   {"coin_text", R"({"name": "CoinText"})"}});

    sky::PhysicsSystem::Of(h.scene()).SetTouchCamera([]() -> std::optional<sky::TouchCamera> {
      const sky::Camera* camera = sky::Camera::main();
      if (!camera) return std::nullopt;
      const sky::CameraView view = camera->View();
      return sky::TouchCamera{view.viewProjection, view.viewport};
    });
    sky::GameObject* eye = h.Create("MainCamera");
    eye->transform().SetPosition({0.0f, 3.0f, -4.0f});
    camera = eye->AddComponent<sky::Camera>();

    const GameManagers managers = MakeGameManagers(h, kCoins | kLevels | kTaptic);
    gameManager = managers.game;
    coins = managers.coins;
    levels = managers.levels;
    taptic = managers.taptic;
    const LevelPlayer played = MakeLevelPlayer(h, levels);
    player = played.player;
    level = played.level;
    MakeGround(h, {0.0f, -0.5f, 8.0f}, {30.0f, 1.0f, 30.0f});

    platformObject = h.Create("Platform");
    platform = platformObject->AddComponent<Platform>();
    platform->controllerPrefab = "drag_controller";
    platform->limits = {Marker("XMin", {-3, 0, 0}), Marker("XMax", {3, 0, 0}),
                        Marker("YMin", {0, 0, 0}), Marker("YMax", {0, 4, 0})};
  }

  // The platform's start spawns the controller, idle (disabled) as shipped: its own start runs on
  // the frame after its first grab enables it.
  DragController* Settle() {
    h.Step(2);
    DragController* drag = platform->dragController.get();
    EXPECT_NE(drag, nullptr);
    return drag;
  }

  // A crate on the platform at `local`, with its band wrapper asleep as in the shipped templates;
  // the band completes after four growing frames.
  Item* MakeItem(glm::vec3 local = {0.0f, 0.35f, 8.0f}) {
    sky::GameObject* go = h.Create("Crate", platformObject);
    go->transform().SetLocalPosition(local);
    go->AddComponent<sky::RigidBody>()->mass = 5.0f;
    go->AddComponent<sky::Collider>()->size = glm::vec3(0.7f);
    Item* item = go->AddComponent<Item>();
    item->jointOb = "drag_handle";
    item->hitEffect = "hit_effect";
    item->ropeWrapper = MakeWrapper(go);
    return item;
  }

  Obstacle* MakeObstacle(glm::vec3 local) {
    sky::GameObject* go = h.Create("Rock", platformObject);
    go->transform().SetLocalPosition(local);
    go->AddComponent<sky::RigidBody>()->mass = 20.0f;
    go->AddComponent<sky::Collider>()->size = glm::vec3(0.8f);
    Obstacle* obstacle = go->AddComponent<Obstacle>();
    obstacle->jointOb = "drag_handle";
    obstacle->hitEffect = "hit_effect";
    obstacle->ropeWrapper = MakeWrapper(go);
    return obstacle;
  }

  // A heavy box on the ground that counts hits; listed as an enemy of the platform when asked.
  HitCounter* MakeReceiver(const std::string& name, glm::vec3 local, bool enemy = true) {
    sky::GameObject* go = h.Create(name, platformObject);
    go->transform().SetLocalPosition(local);
    go->AddComponent<sky::RigidBody>()->mass = 80.0f;
    go->AddComponent<sky::Collider>()->size = {0.6f, 1.0f, 0.6f};
    if (enemy) platform->enemies.emplace_back(go);
    return go->AddComponent<HitCounter>();
  }

  glm::vec2 ScreenOf(const sky::Component* c) const {
    const glm::vec3 p = camera->WorldToScreenPoint(c->transform().position());
    return {p.x, p.y};
  }

  // Finger travel in screen widths, +y upwards on the screen.
  static glm::vec2 Travel(float dx, float dy) { return {dx * kWidth, -dy * kWidth}; }

  sky::Transform* Marker(const char* name, glm::vec3 local) {
    sky::GameObject* m = h.Create(name, platformObject);
    m->transform().SetLocalPosition(local);
    return &m->transform();
  }

  sky::testing::SceneHarness h;
  sky::Camera* camera = nullptr;
  GameManager* gameManager = nullptr;
  CoinManager* coins = nullptr;
  LevelManager* levels = nullptr;
  TapticManager* taptic = nullptr;
  Player* player = nullptr;
  Level* level = nullptr;
  sky::GameObject* platformObject = nullptr;
  Platform* platform = nullptr;

 private:
  RopeWrapper* MakeWrapper(sky::GameObject* owner) {
    sky::GameObject* w = h.Create("RopeWrapper", owner);
    w->transform().SetLocalScale({1.0f, 1.0f, 0.0f});
    RopeWrapper* wrapper = w->AddComponent<RopeWrapper>();
    wrapper->limit = 1.0f;
    wrapper->speed = 0.25f;
    w->SetActive(false);
    return wrapper;
  }
};

}  // namespace game::testing
