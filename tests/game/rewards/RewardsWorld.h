#pragma once
// The shipped level-complete and skin-unlocked screens (the game canvas of the real game scene,
// built from the shipped assets) over the game manager object of the core tests, with a skin
// collection set up in code and the platform services replaced by doubles.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/CoreWorld.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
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

  // Managers, the shipped screens and a publisher object. `locked` skins follow the owned one.
  void MakeWorld(int locked = 2) {
    BuildCanvas();
    MakeManagers([&] {
      skins = gameManager->gameObject().AddComponent<FileManager>();
      skins->gunSkins.push_back(Skin(0, true));
      for (int i = 1; i <= locked; ++i) skins->gunSkins.push_back(Skin(i, false));
      panels->levelCompletePanel = Find("LevelCompletePanel");
      panels->skinUnlockedPanel = Find("SkinUnlockedPanel");
    });
    sky::GameObject* publisher = h.Create("Publisher");
    publisher->SetActive(false);
    publisher->AddComponent<AdsManager>();
    publisher->AddComponent<BVManager>();
    publisher->SetActive(true);
    h.Step();
    complete = Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
    skinProgress = Find("LevelCompletePanel/SkinProgress")->GetComponent<UISkin>();
    gauge = Find("LevelCompletePanel/Reward")->GetComponent<UIGaugeSystem>();
    counter = Find("LevelCompletePanel/Coins")->GetComponent<UICollectables>();
    unlocked = Find("SkinUnlockedPanel")->GetComponent<SkinUnlockedPanel>();
  }

  // The level is won with `levelCoins` coins: the screen comes up.
  void Win(int levelCoins) {
    coins->levelCoin = levelCoins;
    Find("LevelCompletePanel")->SetActive(true);
  }

  // The object at `path` under the canvas.
  sky::GameObject* Find(const std::string& path) {
    sky::Transform* t = canvas_->transform().Find(path);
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
  int Coins() { return coins->GetTotalCoin(); }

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
  sky::GameObject* canvas_ = nullptr;
};

}  // namespace game::testing
