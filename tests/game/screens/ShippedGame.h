#pragma once
// The shipped game scene started headless as the app starts it (real managers, screens, level
// and content), on preferences written beforehand, with the network and the store's review flow
// replaced by doubles the test drives. Buttons are pressed by touches at their centres, so what
// a test presses is what a player could reach on screen.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Bootstrap.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/services/Services.h"
#include "engine/services/doubles/ServiceDoubles.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"

namespace game::testing {

class ShippedGame : public ::testing::Test {
 protected:
  using Prefs = std::vector<std::pair<std::string, int>>;
  // Ads bought off: the publisher's offline notice (a modal screen that holds every touch) never
  // comes up, for tests that play on offline without pressing it away.
  inline static const std::pair<std::string, int> kNoOfflineNotice{"NO_ADS1", 1};

  ~ShippedGame() override {
    if (scene_) sky::app::StopEngine(std::move(scene_));
    std::filesystem::remove_all(folder_);
  }

  // Starts the game scene on fresh preferences holding `prefs`.
  void Start(const Prefs& prefs) {
    if (scene_) sky::app::StopEngine(std::move(scene_));
    const char* tmp = std::getenv("SKY_TEST_TMP");
    folder_ = std::filesystem::path(tmp ? tmp : "/tmp") / "shipped-game";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    sky::Preferences::Open(folder_);
    for (const auto& [key, value] : prefs) sky::Preferences::SetInt(key, value);
    sky::Preferences::Flush();
    Launch();
  }

  // Stops the game and starts it again on the same folder: preferences and files carry over.
  void Restart() {
    sky::app::StopEngine(std::move(scene_));
    Launch();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene_->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  GameManager& Game() { return *GameContext::Of(*scene_).registeredGame(); }
  sky::GameObject* Screen(Panels p) { return Game().panelManager->FindPanel(p); }
  bool Shown(Panels p) { return Screen(p) && Screen(p)->activeSelf(); }
  // An object of a screen by its path below the screen object ("Window/RateButton").
  sky::GameObject* Part(Panels p, std::string_view path) {
    sky::GameObject* screen = Screen(p);
    sky::Transform* found = screen ? screen->transform().Find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
  }
  template <class T>
  T* Part(Panels p, std::string_view path) {
    sky::GameObject* object = Part(p, path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  static glm::vec2 CentreOf(sky::GameObject& object) {
    return object.GetComponent<sky::RectTransform>()->screenRect().center();
  }
  // A tap: down on one frame, up on the next (a button clicks on the up).
  void Tap(glm::vec2 p) {
    sky::Input::InjectTouch(sky::TouchPhase::Down, p);
    Frames();
    sky::Input::InjectTouch(sky::TouchPhase::Up, p);
    Frames();
  }
  void Tap(sky::GameObject* object) {
    ASSERT_TRUE(object);
    Tap(CentreOf(*object));
  }

  std::shared_ptr<sky::ReachabilityDouble> network = std::make_shared<sky::ReachabilityDouble>();
  std::shared_ptr<sky::InAppReviewDouble> review = std::make_shared<sky::InAppReviewDouble>();
  std::unique_ptr<sky::Scene> scene_;
  std::string levelTemplate;  // set before Start: every attempt plays this template

 private:
  // The game scene on the data folder, with the test's network and review doubles.
  void Launch() {
    sky::app::Options options;
    options.headless = true;
    options.fixedFrame = true;
    options.dataDir = folder_.string();
    options.seed = 5;
    options.levelTemplate = levelTemplate;
    scene_ = sky::app::StartEngine(options, false);
    ASSERT_TRUE(scene_);
    sky::Services doubles;
    doubles.network = network;
    doubles.review = review;
    sky::Services::Install(std::move(doubles));
  }

  std::filesystem::path folder_;
};

}  // namespace game::testing
