/*
 * Builds a running publisher for a test and exposes its managers and the service doubles behind
 * them. The constructor clears the preferences, installs a configuration, runs the test's own
 * preparation, builds a prefab from the object cut out of the game scene, instantiates it and
 * binds the manager pointers. Tests then feed SDK events through the doubles and move time with
 * the harness. Configuration and preferences are process-wide, so the destructor clears them again
 * and two publishers should not overlap.
 */
#pragma once
// The publisher object exactly as the game scene ships it (taken from the generated scene file),
// instantiated into a test scene with every platform service replaced by a double and a test
// configuration installed. The same object serves as the scene the harness (re)loads.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/services/doubles/ServiceDoubles.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/RegisterUi.h"
#include "game/GameComponents.h"
#include "game/core/GameContext.h"
#include "game/core/NetworkManager.h"
#include "game/feedback/SoundManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/BVConfig.h"
#include "game/publisher/BVDataManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/NoInternetManager.h"
#include "game/publisher/SettingManager.h"
#include "support/SceneHarness.h"

namespace game::testing {

// TestConfig and the events fired by tests use the same ids, so an event refers to the unit the
// configuration holds.
inline constexpr const char* kInterstitial = "test-interstitial";
inline constexpr const char* kRewarded = "test-rewarded";
inline constexpr const char* kBanner = "test-banner";
// 86 characters of the allowed alphabet; a test double's key, not an account's.
inline const std::string kSdkKey = std::string(40, 'k') + "-SECRET_" + std::string(38, 'z');

// No file is read here, so loaded is set by hand.
inline BVConfig TestConfig() {
  BVConfig config;
  config.AndroidInterstitial = kInterstitial;
  config.AndroidRewarded = kRewarded;
  config.AndroidBanner = kBanner;
  config.InterstitialInterval = 30.0f;
  config.BannerDisplayOnInit = true;
  config.activeLogs = BVConfig::kLogWarnings | BVConfig::kLogInfo;
  config.sdkKey = kSdkKey;
  config.dataPrivacyUrl = "https://privacy.test/page";
  config.applicationVersion = "2.3.1";
  config.loaded = true;
  return config;
}

// Deletes whatever the folder held and returns it empty, so tests that need their files at the
// same time must use different names. SKY_TEST_TMP takes precedence over the system's temporary
// folder.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  const char* tmp = std::getenv("SKY_TEST_TMP");
  const std::filesystem::path folder =
      std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The shipped publisher object as a one-object scene document.
inline std::string ShippedPublisherScene() {
  std::ifstream in(std::string(SKY_ASSETS_DIR) + "/scenes/Game.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const nlohmann::json& object : scene["objects"]) {
    if (object.value("name", "") == "BVManager") {
      return nlohmann::json{{"objects", nlohmann::json::array({object})}}.dump();
    }
  }
  // Records a failure without stopping, so an empty document is still returned to the caller.
  ADD_FAILURE() << "the game scene has no BVManager object";
  return "{}";
}

struct PublisherSetup {
  BVConfig config = TestConfig();
  std::function<void()> beforeStart;  // preferences and services as a test needs them first
};

class Publisher {
 public:
  explicit Publisher(PublisherSetup setup = {}) : h(LoaderSetup()) {
    RegisterGameComponents();
    sky::RegisterUiComponents();
    // Comes before beforeStart, or it would wipe the preferences a test has just stored.
    sky::Preferences::DeleteAll();
    BVConfig::Install(setup.config);
    if (setup.beforeStart) setup.beforeStart();
    sky::AssetDatabase& db = sky::AssetDatabase::Instance();
    // The shared database may already hold problems, so only growth beyond this count is blamed on
    // the publisher.
    const size_t problems = db.problems().size();
    scene_ = db.BuildFromText("PublisherOnly", ShippedPublisherScene(), "Game.json (publisher)");
    EXPECT_EQ(db.problems().size(), problems) << "the shipped publisher object does not build";
    h.scene().InstantiateAll({scene_->roots().begin(), scene_->roots().end()});
    Bind();
  }
  ~Publisher() {
    BVConfig::Reset();
    sky::Preferences::DeleteAll();
  }

  // Reads the managers off the registered publisher object.
  void Bind() {
    // Kept in a void method because ASSERT macros return from the function they stand in, which a
    // constructor does not allow.
    core = GameContext::Of(h.scene()).registeredPublisher();
    ASSERT_NE(core, nullptr);
    ads = core->adsManager.get();
    settings = core->settingManager.get();
    offline = core->noInternetManager.get();
    gdpr = core->gdprManager.get();
    analytics = &core->analyticsManager;
    ASSERT_TRUE(ads && settings && offline && gdpr);
  }

  // The SDK reports back from initialisation.
  void Initialize(sky::ConsentDialogState consent = sky::ConsentDialogState::DoesNotApply) {
    services.ads->CompleteInitialize({consent, "US"});
  }
  // Initialised, an interstitial loaded and the start-up interval over.
  void ReadyForInterstitial() {
    // Steps 30.5 seconds against the configured interval of 30, leaving half a second of margin.
    Initialize();
    services.ads->FireLoaded(sky::AdFormat::Interstitial, kInterstitial);
    h.StepSeconds(30.5);
  }
  // Also false when the path does not exist, so a false result alone does not prove that an object
  // is there and hidden.
  bool Active(const char* path) {
    sky::GameObject* root = core ? &core->gameObject() : nullptr;
    sky::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t && t->gameObject().activeInHierarchy();
  }
  sky::GameObject* Object(const char* path) {
    sky::Transform* t = core->gameObject().transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }

  // Declared before the harness so that the doubles are in place when it is constructed and
  // outlive it on destruction.
  sky::ScopedServiceDoubles services;
  sky::testing::SceneHarness h;
  BVManager* core = nullptr;
  AdsManager* ads = nullptr;
  SettingManager* settings = nullptr;
  NoInternetManager* offline = nullptr;
  GdprManager* gdpr = nullptr;
  AnalyticsManager* analytics = nullptr;

 private:
  // Runs in the initialiser list, before scene_ is constructed. That works because the lambda only
  // stores this and reads scene_ when a load happens. The requested scene name is ignored, so any
  // load instantiates another publisher.
  sky::SceneSetup LoaderSetup() {
    sky::SceneSetup setup;
    setup.loader = [this](sky::Scene& scene, std::string_view) {
      scene.InstantiateAll({scene_->roots().begin(), scene_->roots().end()});
      return true;
    };
    return setup;
  }
  std::unique_ptr<sky::Prefab> scene_;
};

}  // namespace game::testing
