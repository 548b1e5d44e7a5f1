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
#include "support/SceneHarness.h"

namespace game::testing {

// Writes `files` (name, JSON) as prefabs under a fresh assets folder and loads them.
inline void LoadTemplates(const std::vector<std::pair<std::string, std::string>>& files) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("SKY_TEST_TMP");
  const fs::path root = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "g1_assets";
  fs::remove_all(root);
  fs::create_directories(root / "prefabs");
  for (const auto& [name, text] : files) std::ofstream(root / "prefabs" / (name + ".json")) << text;
  sky::AssetDatabase::Instance().LoadAll(root.string());
}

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
    sky::GameObject* object = h.Create("GameManager");
    object->SetActive(false);
    panels = object->AddComponent<PanelManager>();
    levels = object->AddComponent<LevelManager>();
    coins = object->AddComponent<CoinManager>();
    taptic = object->AddComponent<TapticManager>();
    events = object->AddComponent<EventManager>();
    environments = object->AddComponent<EnvironmentManager>();
    gameManager = object->AddComponent<GameManager>();
    for (Panels p :
         {Panels::HomePanel, Panels::HUDPanel, Panels::LevelCompletePanel, Panels::GameOverPanel,
          Panels::ShopPanel, Panels::NetworkPanel, Panels::RatePanel}) {
      sky::GameObject* screen = h.Create(sky::EnumNames<Panels>::names[static_cast<int>(p)]);
      screen->SetActive(false);
      Screen(p) = screen;
    }
    configure();
    object->SetActive(true);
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
