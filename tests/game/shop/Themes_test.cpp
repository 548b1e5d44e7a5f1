// Interface themes in the shipped game scene (the play button's picture and text colour, the
// coin icons) and the loading scene the app opens first.

#include <gtest/gtest.h>

#include "../screens/ShippedGame.h"
#include "Bootstrap.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/screens/HomePanel.h"
#include "game/shop/Skin.h"
#include "game/shop/SkinManager.h"

namespace game::testing {
namespace {

class ThemesTest : public ShippedGame {
 protected:
  SkinManager& Themes() { return *GameContext::Of(*scene_).registeredSkins(); }
  sky::UIImage& PlayImage() { return *Part<sky::UIImage>(Panels::HomePanel, "PlayButton"); }
  sky::UIText& PlayText() { return *Part<sky::UIText>(Panels::HomePanel, "PlayButton/Label"); }
  sky::UIImage& ShopCoin() { return *Part<sky::UIImage>(Panels::ShopPanel, "Coins/Icon"); }
  // What the home screen's themed elements (and the shop's, once shown) show is what theme
  // `i` asks for.
  void ExpectTheme(int i) {
    const SkinData& theme = Themes().skins[i];
    EXPECT_EQ(sky::Preferences::GetInt("SkinIndex", -1), i);
    EXPECT_EQ(PlayImage().sprite.get(), theme.playButton.get());
    EXPECT_EQ(PlayText().color, theme.playButtonColor);
    if (Shown(Panels::ShopPanel)) {
      EXPECT_EQ(ShopCoin().sprite.get(), theme.coin.get());
    }
  }
  void OpenShop() {
    network->reachable = false;
    Tap(Part(Panels::HomePanel, "ShopButton"));
    Frames(2);
    ASSERT_TRUE(Shown(Panels::ShopPanel));
  }
};

TEST_F(ThemesTest, TheShopsThemeButtonRestylesTheScreensAndARestartKeepsIt) {
  Start({{"Level", 2}, kNoOfflineNotice});
  Seconds(1.0);
  ASSERT_GE(Themes().skins.size(), 2u);
  ExpectTheme(0);
  OpenShop();
  ExpectTheme(0);
  Tap(Part(Panels::ShopPanel, "ThemeButton"));
  ExpectTheme(1);
  // A themed picture takes its own size.
  const sky::Image& picture = Themes().skins[1].playButton->image();
  EXPECT_EQ(PlayImage().gameObject().GetComponent<sky::RectTransform>()->sizeDelta,
            glm::vec2(picture.width, picture.height));

  Restart();
  Seconds(1.0);
  ExpectTheme(1);
  OpenShop();  // its coin icon restyles before its first frame
  ExpectTheme(1);
}

TEST_F(ThemesTest, ASecondManagerRemovesItselfAndLateElementsTakeTheStoredTheme) {
  Start({{"Level", 2}, {"SkinIndex", 1}});
  Frames(2);
  SkinManager* first = GameContext::Of(*scene_).registeredSkins();
  sky::GameObject* extra = scene_->CreateGameObject("Extra themes");
  extra->SetActive(false);
  extra->AddComponent<SkinManager>()->skins = first->skins;
  extra->SetActive(true);
  Frames(2);
  EXPECT_EQ(GameContext::Of(*scene_).registeredSkins(), first);
  EXPECT_TRUE(scene_->FindObjectsOfType<SkinManager>().size() == 1);
  EXPECT_EQ(sky::Preferences::GetInt("SkinIndex", -1), 1);

  // A coin icon made after the change restyles before its first frame.
  sky::GameObject* coin = scene_->CreateGameObject("Coin");
  coin->SetActive(false);
  coin->AddComponent<sky::RectTransform>();
  sky::UIImage* image = coin->AddComponent<sky::UIImage>();
  coin->AddComponent<Skin>()->spriteType = SpriteType::Coin;
  coin->SetActive(true);
  Frames();
  EXPECT_EQ(image->sprite.get(), first->skins[1].coin.get());
}

// Coins are the one currency: every theme shows the same coin, and every coin icon of the screens
// (counters, buy button, chest room, the coins that fly) takes it from the theme. The home screen
// shows the saved total and follows it.
TEST_F(ThemesTest, EveryThemeShowsOneCoinOnEveryCoinIcon) {
  Start({{"Level", 2}, {"Coin", 123}, kNoOfflineNotice});
  Seconds(1.0);
  for (const SkinData& theme : Themes().skins) {
    EXPECT_EQ(theme.coin.get(), Themes().skins[0].coin.get()) << theme.skinName;
  }
  int themedCoins = 0;
  for (sky::GameObject* root : scene_->roots()) {
    for (const Skin* skin : root->GetComponentsInChildren<Skin>(true)) {
      if (skin->spriteType != SpriteType::Coin) continue;
      ++themedCoins;
      EXPECT_EQ(skin->GetComponent<sky::UIImage>()->sprite.get(), Themes().skins[0].coin.get())
          << skin->gameObject().name;
    }
  }
  EXPECT_GE(themedCoins, 5);  // home, level complete, shop and its buy button, chest room

  sky::UIText& home = *Part<sky::UIText>(Panels::HomePanel, "Coins/Total");
  EXPECT_EQ(home.text, "123");
  Game().coinManager->UpdateCoin(7, true, true);
  EXPECT_EQ(home.text, "130");
}

TEST_F(ThemesTest, AStoredThemeThatDoesNotExistFallsBackToTheFirst) {
  sky::LogCapture log;
  Start({{"Level", 2}, {"SkinIndex", 7}});
  Frames(2);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "\"SkinIndex\" 7"), 1);
  ExpectTheme(0);
  Themes().ChangeSkin(-1);  // refused, with an error line
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "no theme -1"), 1);
  ExpectTheme(0);
}

// The app's command line opens the loading scene, whose bar fills up before the game scene
// takes over; the game then starts on its home screen.
TEST_F(ShippedGame, TheAppOpensTheLoadingSceneAndHandsOverToTheGame) {
  Start({});
  sky::app::StopEngine(std::move(scene_));
  char arg0[] = "skytether";
  char* argv[] = {arg0};
  std::string error;
  std::optional<sky::app::Options> options = sky::app::ParseOptions(1, argv, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scene, "Loading");
  options->headless = true;
  options->dataDir =
      (std::filesystem::path(std::getenv("SKY_TEST_TMP") ? std::getenv("SKY_TEST_TMP") : "/tmp") /
       "loading-scene")
          .string();
  std::filesystem::create_directories(options->dataDir);
  scene_ = sky::app::StartEngine(*options, false);
  ASSERT_TRUE(scene_);
  ASSERT_EQ(scene_->sceneName(), "Loading");
  sky::Transform* fill = nullptr;
  for (sky::GameObject* root : scene_->roots()) {
    if (!fill) fill = root->transform().Find("Bar/Fill");
  }
  ASSERT_TRUE(fill);
  sky::UIImage* bar = fill->gameObject().GetComponent<sky::UIImage>();
  float last = 0.0f;
  int frames = 0;
  while (scene_->sceneName() == "Loading" && frames < 600) {
    Frames();
    ++frames;
    if (scene_->sceneName() != "Loading") break;
    EXPECT_GE(bar->fillAmount, last);
    last = bar->fillAmount;
  }
  EXPECT_EQ(scene_->sceneName(), "Game");
  // The frame that fills the bar hands over; the one before showed all but the last templates.
  EXPECT_GT(last, 0.9f);
  EXPECT_GT(frames, 2);  // the bar was seen filling, not skipped
  Frames(2);
  EXPECT_TRUE(Shown(Panels::HomePanel));
  std::filesystem::remove_all(options->dataDir);
}

}  // namespace
}  // namespace game::testing
