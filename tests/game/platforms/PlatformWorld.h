#pragma once
// A level in play without its template: the game manager object with its managers, a level
// that knows the player, the HUD and end screens, and a builder for platforms with their player
// mark, camera group, outgoing off-mesh link (whose first child ends incoming links) and
// look-ahead points. Templates the spawner and platform instantiate are written as asset files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/storage/Preferences.h"
#include "game/GameComponents.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/IControllable.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/PanelManager.h"
#include "game/feedback/TapticManager.h"
#include "game/platforms/Platform.h"
#include "game/platforms/PlatformSpawner.h"
#include "game/player/Player.h"
#include "game/widgets/LevelSlider.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {

// A touchable thing as the platform sees it: records each switch.
class Switchable : public sky::Component, public IControllable {
 public:
  std::vector<bool> switches;  // true: enabled, false: disabled
  void EnableControl() override { switches.push_back(true); }
  void DisableControl() override { switches.push_back(false); }
};

struct PlatformParts {
  Platform* platform = nullptr;
  PlatformSpawner* spawner = nullptr;  // only when asked for
  sky::Transform* playerTarget = nullptr;
  sky::TargetGroup* group = nullptr;
  sky::OffMeshLink* link = nullptr;
  sky::Transform* entry = nullptr;       // first child of the link object
  sky::Transform* aheadPoint = nullptr;  // nextPlatformPoint[1]
};

class PlatformWorld : public ::testing::Test {
 protected:
  PlatformWorld() {
    sky::RegisterNavigationComponents();
    sky::RegisterCameraComponents();
    RegisterGameComponents();
    sky::Preferences::DeleteAll();
    const GameManagers managers = MakeGameManagers(h, kCoins | kLevels | kPanels | kTaptic);
    gameManager = managers.game;
    coins = managers.coins;
    levels = managers.levels;
    panels = managers.panels;
    taptic = managers.taptic;

    hud = h.Create("HUDPanel");
    slider = h.Create("LevelBar", hud)->AddComponent<LevelSlider>();
    hud->SetActive(false);
    levelComplete = h.Create("LevelCompletePanel");
    levelComplete->SetActive(false);
    gameOver = h.Create("GameOverPanel");
    gameOver->SetActive(false);
    panels->hudPanel = hud;
    panels->levelCompletePanel = levelComplete;
    panels->gameOverPanel = gameOver;

    camera = h.Create("VirtualCamera")->AddComponent<sky::VirtualCamera>();
    camera->trackedObjectOffset = {0.0f, 1.5f, 0.0f};
    const LevelPlayer played = MakeLevelPlayer(h, levels);
    player = played.player;
    player->virtualCamera = camera;
    level = played.level;
  }

  PlatformParts MakePlatform(const std::string& name, glm::vec3 at,
                             PlatformType type = PlatformType::Normal, bool withSpawner = false) {
    PlatformParts p;
    sky::GameObject* root = h.Create(name);
    root->transform().SetPosition(at);
    p.platform = root->AddComponent<Platform>();
    p.platform->platformType = type;
    if (withSpawner) p.spawner = root->AddComponent<PlatformSpawner>();
    p.playerTarget = &h.Create("PlayerTarget", root)->transform();
    p.playerTarget->SetLocalPosition({0.0f, 0.0f, -3.0f});
    p.group = h.Create("LookGroup", root)->AddComponent<sky::TargetGroup>();
    sky::GameObject* link = h.Create("Link", root);
    link->transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    p.link = link->AddComponent<sky::OffMeshLink>();
    p.entry = &h.Create("End", link)->transform();
    sky::Transform* point0 = &h.Create("NextPoint0", root)->transform();
    p.aheadPoint = &h.Create("NextPoint1", root)->transform();
    p.aheadPoint->SetLocalPosition({0.0f, 0.0f, 20.0f});
    p.platform->nextPlatformPoint = {point0, p.aheadPoint};
    p.platform->playerTarget = p.playerTarget;
    p.platform->LookTargetGroup = p.group;
    return p;
  }

  // Two platforms chained as the level assembly leaves them.
  void Chain(PlatformParts& from, PlatformParts& to) { from.platform->nextPlatform = to.platform; }

  // A fixed eye at `at` looking at `lookAt`, through which touches are picked as in play.
  void MakeTouchEye(glm::vec3 at, glm::vec3 lookAt) {
    sky::PhysicsSystem::Of(h.scene()).SetTouchCamera([]() -> std::optional<sky::TouchCamera> {
      const sky::Camera* main = sky::Camera::main();
      if (!main) return std::nullopt;
      const sky::CameraView view = main->View();
      return sky::TouchCamera{view.viewProjection, view.viewport};
    });
    sky::GameObject* eyeObject = h.Create("MainCamera");
    eyeObject->transform().SetPosition(at);
    eyeObject->transform().LookAt(lookAt);
    eye = eyeObject->AddComponent<sky::Camera>();
  }

  // Where the eye sees `world` on the screen, in touch pixels.
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    const glm::vec3 p = eye->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  sky::GameObject* MakeOccupant(const std::string& name, Platform* on, glm::vec3 at) {
    sky::GameObject* o = h.Create(name, &on->gameObject());
    o->transform().SetPosition(at);
    return o;
  }

  Switchable* MakeSwitchable(Platform* on) {
    auto* s = h.Create("Touchable", &on->gameObject())->AddComponent<Switchable>();
    on->controllables.emplace_back(s);
    return s;
  }

  sky::testing::SceneHarness h;
  GameManager* gameManager = nullptr;
  CoinManager* coins = nullptr;
  LevelManager* levels = nullptr;
  PanelManager* panels = nullptr;
  TapticManager* taptic = nullptr;
  sky::GameObject* hud = nullptr;
  LevelSlider* slider = nullptr;
  sky::GameObject* levelComplete = nullptr;
  sky::GameObject* gameOver = nullptr;
  sky::VirtualCamera* camera = nullptr;
  Player* player = nullptr;
  Level* level = nullptr;
  sky::Camera* eye = nullptr;  // made by MakeTouchEye
};

}  // namespace game::testing
