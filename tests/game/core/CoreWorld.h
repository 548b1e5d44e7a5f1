#pragma once
// The game manager object as the game scene carries it (managers that wake together, GameManager
// first), hidden screen objects for every panel, a scene loader that records each (re)load, the
// platform services replaced by doubles, and prefab files written as the game's assets.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/services/doubles/ServiceDoubles.h"
#include "engine/storage/Preferences.h"
#include "game/GameComponents.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/progression/EnvironmentManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {

class CoreWorld : public ::testing::Test {
 protected:
  CoreWorld() : h(RecordingSetup()) {
    RegisterGameComponents();
    sky::RegisterNavigationComponents();
    sky::Preferences::DeleteAll();
  }

  // Builds the manager object hidden, lets `configure` set scene fields, then shows it so that
  // every creation step runs in execution order.
  template <class Configure>
  void MakeManagers(Configure configure) {
    constexpr unsigned kAll = kPanels | kLevels | kCoins | kTaptic | kEvents | kEnvironments;
    MakeGameManagers(h, kAll, true, [&](const GameManagers& m) {
      gameManager = m.game;
      panels = m.panels;
      levels = m.levels;
      coins = m.coins;
      taptic = m.taptic;
      events = m.events;
      environments = m.environments;
      for (Panels p :
           {Panels::HomePanel, Panels::HUDPanel, Panels::LevelCompletePanel, Panels::GameOverPanel,
            Panels::ShopPanel, Panels::NetworkPanel, Panels::RatePanel}) {
        sky::GameObject* screen = h.Create(sky::EnumNames<Panels>::names[static_cast<int>(p)]);
        screen->SetActive(false);
        Screen(p) = screen;
      }
      configure();
    });
  }
  void MakeManagers() {
    MakeManagers([] {});
  }

  sky::Ref<sky::GameObject>& Screen(Panels p) {
    switch (p) {
      case Panels::HomePanel:
        return panels->homePanel;
      case Panels::HUDPanel:
        return panels->hudPanel;
      case Panels::LevelCompletePanel:
        return panels->levelCompletePanel;
      case Panels::GameOverPanel:
        return panels->gameOverPanel;
      case Panels::ShopPanel:
        return panels->shopPanel;
      case Panels::NetworkPanel:
        return panels->networkPanel;
      default:
        return panels->ratePanel;
    }
  }
  bool Shown(Panels p) { return Screen(p) && Screen(p)->activeSelf(); }

  std::vector<std::string> loads;  // every scene (re)load, by name
  sky::ScopedServiceDoubles services;
  sky::testing::SceneHarness h;
  GameManager* gameManager = nullptr;
  PanelManager* panels = nullptr;
  LevelManager* levels = nullptr;
  CoinManager* coins = nullptr;
  TapticManager* taptic = nullptr;
  EventManager* events = nullptr;
  EnvironmentManager* environments = nullptr;

 private:
  sky::SceneSetup RecordingSetup() {
    sky::SceneSetup setup;
    setup.loader = [this](sky::Scene&, std::string_view name) {
      loads.emplace_back(name);
      return true;
    };
    return setup;
  }
};

}  // namespace game::testing
