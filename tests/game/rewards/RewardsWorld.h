#pragma once
// The shipped level-complete and skin-unlocked screens (the game canvas of the real game scene,
// built from the shipped assets) over the game manager object of the core tests, with a skin
// collection set up in code and the platform services replaced by doubles.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/CoreWorld.h"
#include "../publisher/PublisherWorld.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/RenderAssets.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/progression/FileManager.h"
#include "game/progression/UISkin.h"
#include "game/rewards/UIGaugeSystem.h"
#include "game/rewards/UIRewardedButton.h"
#include "game/rewards/UIWheel.h"
#include "game/screens/LevelCompletePanel.h"
#include "game/screens/SkinUnlockedPanel.h"
#include "game/widgets/UICollectables.h"

namespace game::testing {

class RewardsWorld : public CoreWorld {
 protected:
  RewardsWorld() {
    sky::RegisterAnimationAssets();
    sky::RegisterAnimationComponents();
    sky::RegisterRenderComponents();
    sky::RegisterUiComponents();
    sky::AssetDatabase::Instance().LoadAll(SKY_ASSETS_DIR);
    h.scene().LoadScene("Game");  // a reload asked for by the screens names the game scene
    loads.clear();
  }

  ~RewardsWorld() override {
    sky::DataFolder::SetOverride({});
    BVConfig::Reset();
  }

  // The ad SDK is up with a rewarded video loaded, and an interstitial may play (its start-up
  // interval is over).
  void AdsReady() {
    services.ads->CompleteInitialize({sky::ConsentDialogState::DoesNotApply, "US"});
    services.ads->FireLoaded(sky::AdFormat::Interstitial, kInterstitial);
    services.ads->FireLoaded(sky::AdFormat::Rewarded, kRewarded);
    h.StepSeconds(30.5);
  }

  // Managers, the shipped screens and a publisher object. `locked` skins follow the owned one;
  // the skin file starts absent, so the collection writes them on creation.
  void MakeWorld(int locked = 2) {
    const char* tmp = std::getenv("SKY_TEST_TMP");
    dataFolder = std::filesystem::path(tmp ? tmp : "/tmp") / "rewards_data";
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    sky::DataFolder::SetOverride(dataFolder);
    BuildCanvas();
    MakeManagers([&] {
      skins = gameManager->gameObject().AddComponent<FileManager>();
      skins->gunSkins.push_back(Skin(0, true));
      for (int i = 1; i <= locked; ++i) skins->gunSkins.push_back(Skin(i, false));
      panels->levelCompletePanel = Find("LevelCompletePanel");
      panels->skinUnlockedPanel = Find("SkinUnlockedPanel");
    });
    BVConfig::Install(TestConfig());
    publisher_ = sky::AssetDatabase::Instance().BuildFromText(
        "RewardPublisher", ShippedPublisherScene(), "Game.json (publisher)");
    for (sky::GameObject* root :
         h.scene().InstantiateAll({publisher_->roots().begin(), publisher_->roots().end()})) {
      publisherRoots_.emplace_back(root);
    }
    ads = GameContext::Of(h.scene()).ads();
    ASSERT_NE(ads, nullptr);
    h.Step();
    complete = Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
    skinProgress = Find("LevelCompletePanel/SkinProgress")->GetComponent<UISkin>();
    gauge = Find("LevelCompletePanel/Reward")->GetComponent<UIGaugeSystem>();
    counter = Find("LevelCompletePanel/Coins")->GetComponent<UICollectables>();
    unlocked = Find("SkinUnlockedPanel")->GetComponent<SkinUnlockedPanel>();
  }

  // Takes the whole world down for a next case in the same test: screens, managers, publisher,
  // preferences and the recorded loads.
  void Fresh() {
    std::vector<sky::Ref<sky::GameObject>> roots = publisherRoots_;
    roots.emplace_back(canvas_);
    if (GameManager* game = GameContext::Of(h.scene()).registeredGame())
      roots.emplace_back(&game->gameObject());
    for (const sky::Ref<sky::GameObject>& root : roots) {
      if (root) h.scene().Destroy(root.get());
    }
    h.Step();
    publisherRoots_.clear();
    canvas_.reset();
    gameManager = nullptr;
    BVConfig::Reset();
    sky::Time::SetTimeScale(1.0f);
    sky::Preferences::DeleteAll();
    loads.clear();
  }

  // The level is won with `levelCoins` coins: the screen comes up.
  void Win(int levelCoins) {
    coins->levelCoin = levelCoins;
    Find("LevelCompletePanel")->SetActive(true);
  }

  // The object at `path` under the canvas.
  sky::GameObject* Find(const std::string& path) {
    sky::Transform* t = canvas_ ? canvas_->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->gameObject() : nullptr;
  }
  sky::UIButton* Button(const std::string& name) {
    return Find("LevelCompletePanel/Reward/" + name)->GetComponent<sky::UIButton>();
  }
  std::string Text(const std::string& path) {
    return Find(path)->GetComponent<sky::UIText>()->text;
  }
  // A finger tap on the middle of `button` as it is laid out: down one frame, up the next.
  void Press(sky::UIButton* button) {
    const sky::RectTransform* rt = button->gameObject().GetComponent<sky::RectTransform>();
    ASSERT_TRUE(rt && rt->laidOut()) << button->gameObject().name;
    const glm::vec2 p = rt->screenRect().center();
    h.TouchDown(p);
    h.Step();
    h.TouchUp(p);
    h.Step();
  }
  // The saved total, read from the store: the coin manager goes with a scene reload.
  int Coins() { return sky::Preferences::GetInt("Coin", 0); }

  static FileManager::GunDataPtr Skin(int index, bool owned) {
    auto skin = std::make_shared<FileManager::GunData>();
    skin->index = index;
    skin->imagePath = "GunSkin" + std::to_string(index);
    skin->unlocked = owned;
    return skin;
  }

  // Runs `call` once from inside a frame.
  class Once : public sky::Component {
   public:
    std::function<void()> call;
    void Update() override {
      if (auto c = std::exchange(call, nullptr)) c();
    }
  };

  // The skin records as the file holds them now.
  std::vector<FileManager::GunDataPtr> Stored() {
    std::vector<FileManager::GunDataPtr> stored;
    const std::string problem = FileManager::ReadSkins(skins->FilePath(), stored);
    EXPECT_EQ(problem, "");
    return stored;
  }

  std::filesystem::path dataFolder;
  AdsManager* ads = nullptr;
  FileManager* skins = nullptr;
  LevelCompletePanel* complete = nullptr;
  UISkin* skinProgress = nullptr;
  UIGaugeSystem* gauge = nullptr;
  UICollectables* counter = nullptr;
  SkinUnlockedPanel* unlocked = nullptr;

 private:
  // The game scene's canvas alone: its screens, without the level and its managers.
  void BuildCanvas() {
    std::ifstream file(std::string(SKY_ASSETS_DIR) + "/scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    nlohmann::json objects = nlohmann::json::array();
    for (const nlohmann::json& o : scene["objects"]) {
      if (o.value("name", "") == "Canvas") objects.push_back(o);
    }
    prefab_ = sky::AssetDatabase::Instance().BuildFromText(
        "RewardScreens", nlohmann::json{{"objects", objects}}.dump(), "Game.json canvas");
    ASSERT_TRUE(prefab_ && prefab_->root());
    canvas_ = h.scene().Instantiate(*prefab_);
  }

  std::unique_ptr<sky::Prefab> prefab_;
  std::unique_ptr<sky::Prefab> publisher_;
  std::vector<sky::Ref<sky::GameObject>> publisherRoots_;
  sky::Ref<sky::GameObject> canvas_;
};

}  // namespace game::testing
