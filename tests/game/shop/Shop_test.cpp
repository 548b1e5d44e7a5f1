// The gun shop in the shipped game scene: opening from home and back, selecting, the random
// buy (too few coins, every skin owned, two quick taps, one skin left, across a restart), and
// the player's gun models following the selection.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../screens/ShippedGame.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/TubeRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/player/Player.h"
#include "game/player/Skins.h"
#include "game/progression/FileManager.h"
#include "game/screens/HomePanel.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/UIShopItem.h"

namespace game::testing {
namespace {

constexpr int kSkins = 8;

class ShopTest : public ShippedGame {
 protected:
  // The game on level 2 (the shop button is up) with `coins` and the skins `owned` (skin 0 is
  // always owned), the shop opened from the home screen.
  void OpenShop(int coins, std::vector<int> owned = {}, Prefs more = {}) {
    Prefs prefs{{"Level", 2}, {"Coin", coins}, kNoOfflineNotice};
    prefs.insert(prefs.end(), more.begin(), more.end());
    Start(prefs);
    Frames(2);
    for (int i : owned) Game().fileManager->UnlockSkin(i);
    network->reachable = false;  // no interstitial on the way
    Tap(Home().shopButton.get());
    Frames(2);
    ASSERT_TRUE(Shown(Panels::ShopPanel));
    ASSERT_FALSE(Shown(Panels::HomePanel));
  }

  HomePanel& Home() { return *Screen(Panels::HomePanel)->GetComponent<HomePanel>(); }
  ShopPanel& Shop() { return *Screen(Panels::ShopPanel)->GetComponent<ShopPanel>(); }
  UIShopItem& Tile(int i) { return *Shop().skins[i]->GetComponent<UIShopItem>(); }
  sky::GameObject* Button(std::string_view name) { return Part(Panels::ShopPanel, name); }
  Skins& Guns() { return *GameContext::Of(*scene_).player()->gameObject().GetComponent<Skins>(); }
  int Coins() { return Game().coinManager->GetTotalCoin(); }
  int Owned() {
    int n = 0;
    for (const auto& skin : Game().fileManager->gunSkins) n += skin->unlocked;
    return n;
  }
  std::vector<int> Framed() {
    std::vector<int> out;
    for (int i = 0; i < kSkins; ++i)
      if (Tile(i).frame->activeSelf()) out.push_back(i);
    return out;
  }
  int ShownPreview() {
    int shown = -1;
    for (int i = 0; i < kSkins; ++i) {
      if (!Shop().meshes[i]->activeSelf()) continue;
      EXPECT_EQ(shown, -1) << "two previews at once";
      shown = i;
    }
    return shown;
  }
  // The selected skin everywhere it shows: stored, previewed, framed and in the player's hand,
  // with the rope starting at that gun's muzzle.
  void ExpectSelected(int skin) {
    EXPECT_EQ(sky::Preferences::GetInt("GunIndex", 0), skin);
    EXPECT_EQ(ShownPreview(), skin);
    EXPECT_EQ(Framed(), std::vector<int>{skin});
    EXPECT_EQ(Guns().ShownGun(), skin);
    EXPECT_EQ(GameContext::Of(*scene_).player()->hose->start.get(), Guns().startPoints[skin].get());
  }
};

TEST_F(ShopTest, OpensFromHomeWithEveryTileAndGoesBack) {
  OpenShop(0);
  ASSERT_EQ(Shop().skins.size(), Game().fileManager->gunSkins.size());
  for (int i = 0; i < kSkins; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Tile(i).skinData, Game().fileManager->gunSkins[i]);  // the collection's own record
    EXPECT_EQ(Tile(i).lockIcon->activeSelf(), i != 0);
  }
  EXPECT_TRUE(Shop().preview->activeSelf());
  ExpectSelected(0);
  Tap(Button("CloseButton"));
  Frames(2);
  EXPECT_FALSE(Shown(Panels::ShopPanel));
  EXPECT_TRUE(Shown(Panels::HomePanel));
  EXPECT_FALSE(Shop().preview->activeSelf());
}

TEST_F(ShopTest, SelectingOwnedTilesMovesTheFramePreviewAndGun) {
  OpenShop(0, {2, 4});
  Tap(Shop().skins[2].get());
  ExpectSelected(2);
  Tap(Shop().skins[4].get());
  ExpectSelected(4);
  // A locked tile changes nothing.
  Tap(Shop().skins[5].get());
  ExpectSelected(4);
}

TEST_F(ShopTest, BuyingTakesThePriceOnlyWhenItCanHandASkinOut) {
  struct Case {
    const char* name;
    int coins;
    std::vector<int> owned;
    int coinsAfter;
    int ownedAfter;
    bool buyButton;  // shown before the tap
  };
  const std::vector<int> allButOne{1, 2, 3, 4, 5, 6, 7};
  const Case cases[] = {
      {"349 coins", 349, {}, 349, 1, true},
      {"350 coins", 350, {}, 0, 2, true},
      {"every skin owned", 5000, allButOne, 5000, kSkins, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenShop(c.coins, c.owned);
    EXPECT_EQ(Shop().buyButton->activeSelf(), c.buyButton);
    // A hidden button takes no tap; the shop's action must not take coins either.
    if (c.buyButton) Tap(Shop().buyButton.get());
    Shop().BuySkin();
    Seconds(1.0);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(Owned(), c.ownedAfter);
    EXPECT_TRUE(Shop().clickable);
  }
}

// Below the price the button is greyed and its caption says how many coins are missing; a tap
// then takes nothing and pops that caption. A pick ends on the won tile popping under "NEW GUN!",
// and the caption then shows the price again as the coins left allow.
TEST_F(ShopTest, BuyButtonSaysWhatIsMissingAndAPickEndsOnAReveal) {
  struct Case {
    int coins;
    const char* before;
    const char* afterReveal;
  };
  for (const Case& c : {Case{349, "NEED 1 MORE COIN", "NEED 1 MORE COIN"},
                        Case{12, "NEED 338 MORE COINS", "NEED 338 MORE COINS"},
                        Case{350, "A RANDOM NEW GUN", "NEED 350 MORE COINS"},
                        Case{700, "A RANDOM NEW GUN", "A RANDOM NEW GUN"}}) {
    SCOPED_TRACE(c.coins);
    OpenShop(c.coins);
    const sky::UIText& caption = *Shop().buyCaption;
    const glm::vec4 face = Shop().buyButton->GetComponent<sky::UIImage>()->color;
    EXPECT_EQ(caption.text, c.before);
    Tap(Shop().buyButton.get());
    if (c.coins < ShopPanel::kPrice) {
      EXPECT_EQ(Coins(), c.coins);
      EXPECT_EQ(caption.text, c.before);
      Frames(8);
      EXPECT_GT(caption.transform().localScale().x, 1.0f) << "the touch is answered";
      Seconds(0.5);
      EXPECT_EQ(caption.transform().localScale().x, 1.0f);
      EXPECT_LT(face.g, 0.5f) << "greyed, not the green of a button that buys";
      continue;
    }
    EXPECT_GT(face.g, 0.8f);
    Seconds(0.8);
    ASSERT_TRUE(Shop().clickable);
    EXPECT_EQ(caption.text, "NEW GUN!");
    const int won = sky::Preferences::GetInt("GunIndex", 0);
    ASSERT_NE(won, 0);
    EXPECT_GT(Shop().skins[won]->transform().localScale().x, 1.0f) << "the won tile pops";
    Seconds(1.2);
    EXPECT_EQ(Shop().skins[won]->transform().localScale().x, 1.0f);
    EXPECT_EQ(caption.text, c.afterReveal);
  }
}

TEST_F(ShopTest, TheRandomPickFlashesThreeOthersThenHandsOutAndSelectsOne) {
  OpenShop(700);
  Tap(Shop().buyButton.get());
  EXPECT_EQ(Coins(), 350);
  EXPECT_FALSE(Shop().clickable);
  // A second tap during the pick takes nothing and starts nothing.
  Tap(Shop().buyButton.get());
  EXPECT_EQ(Coins(), 350);
  std::set<int> flashed;
  for (int frame = 0; frame < 60 && !Shop().clickable; ++frame) {
    for (int i : Framed())
      if (i != 0) flashed.insert(i);
    Frames();
  }
  ASSERT_TRUE(Shop().clickable);
  EXPECT_EQ(Owned(), 2);
  int won = -1;
  for (int i = 1; i < kSkins; ++i)
    if (Game().fileManager->gunSkins[i]->unlocked) won = i;
  ASSERT_GT(won, 0);
  EXPECT_EQ(flashed.size(), 3u);
  EXPECT_FALSE(flashed.contains(won));
  ExpectSelected(won);
  EXPECT_FALSE(Tile(won).lockIcon->activeSelf());
  EXPECT_TRUE(Shop().buyButton->activeSelf());
}

TEST_F(ShopTest, APaidSkinIsInTheSkinFileWhileThePickIsStillFlashing) {
  // A game killed during the pick must not have paid for nothing: the file on disk already
  // holds the skin the coins went for.
  OpenShop(350);
  Tap(Shop().buyButton.get());
  Frames();
  ASSERT_FALSE(Shop().clickable) << "the pick is running";
  std::vector<FileManager::GunDataPtr> onDisk;
  ASSERT_EQ(FileManager::ReadSkins(Game().fileManager->FilePath(), onDisk), "");
  int owned = 0;
  for (const FileManager::GunDataPtr& skin : onDisk) owned += skin->unlocked;
  EXPECT_EQ(owned, 2);
  Seconds(1.0);
  ASSERT_TRUE(Shop().clickable);
  EXPECT_EQ(Owned(), 2) << "the pick hands out the skin it paid for, not another";
}

TEST_F(ShopTest, TheLastLockedSkinFlashesOnceAndTheBuyButtonGoes) {
  OpenShop(400, {1, 2, 3, 4, 6, 7});
  Tap(Shop().buyButton.get());
  Frames();
  EXPECT_EQ(Framed(), (std::vector<int>{0, 5}));
  Seconds(0.5);
  EXPECT_EQ(Owned(), kSkins);
  ExpectSelected(5);
  EXPECT_FALSE(Shop().buyButton->activeSelf());
}

TEST_F(ShopTest, ABoughtSkinIsStillOwnedAndSelectedAfterARestart) {
  OpenShop(350);
  Tap(Shop().buyButton.get());
  Seconds(1.0);
  const int won = sky::Preferences::GetInt("GunIndex", 0);
  ASSERT_NE(won, 0);
  Restart();
  Frames(2);
  EXPECT_TRUE(Game().fileManager->gunSkins[won]->unlocked);
  EXPECT_EQ(Owned(), 2);
  EXPECT_EQ(Guns().ShownGun(), won);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(ShopTest, ClosingDuringAPickWaitsAndAHiddenShopStillHandsTheSkinOut) {
  OpenShop(350);
  Tap(Shop().buyButton.get());
  Tap(Button("CloseButton"));
  Frames(2);
  EXPECT_TRUE(Shown(Panels::ShopPanel));  // the close waits for the pick
  // Hidden mid-pick by anything else: the paid skin is handed out at once.
  Game().panelManager->ChangeState(Panels::ShopPanel, false, 0.0f);
  Frames(2);
  EXPECT_EQ(Owned(), 2);
  EXPECT_TRUE(Shop().clickable);
}

TEST_F(ShopTest, AStoredLockedSkinSelectsNothingOnOpening) {
  OpenShop(0, {}, {{"GunIndex", 3}});
  EXPECT_TRUE(Framed().empty());
  EXPECT_EQ(ShownPreview(), -1);
}

// The player's gun models: gun 0 without a stored choice, the channel switches them live, an
// index with no model hides every gun and keeps the rope's start, a stored index with no model
// falls back to gun 0.
TEST_F(ShopTest, GunModelsFollowTheSkinChannel) {
  Start({{"Level", 2}});
  Frames(2);
  Skins& guns = Guns();
  sky::TubeRenderer& hose = *GameContext::Of(*scene_).player()->hose;
  ASSERT_EQ(guns.guns.size(), Game().fileManager->gunSkins.size());
  EXPECT_EQ(guns.ShownGun(), 0);
  EXPECT_EQ(hose.start.get(), guns.startPoints[0].get());
  Game().eventManager->skin.Raise(6);
  EXPECT_EQ(guns.ShownGun(), 6);
  EXPECT_EQ(hose.start.get(), guns.startPoints[6].get());
  Game().eventManager->skin.Raise(kSkins);
  EXPECT_EQ(guns.ShownGun(), -1);
  EXPECT_EQ(hose.start.get(), guns.startPoints[6].get());

  Start({{"Level", 2}, {"GunIndex", 42}});
  Frames(2);
  EXPECT_EQ(Guns().ShownGun(), 0);
}

// Eight models of their own shape, not one mesh recoloured: no two guns share the set of shapes
// they are built from.
TEST_F(ShopTest, EveryGunModelHasItsOwnShape) {
  Start({{"Level", 2}});
  Frames(2);
  std::set<std::multiset<std::string>> shapes;
  for (const auto& gun : Guns().guns) {
    std::multiset<std::string> parts;
    for (sky::MeshRenderer* part : gun->GetComponentsInChildren<sky::MeshRenderer>(true)) {
      parts.insert(sky::ShapeKey(part->shape));
    }
    EXPECT_GE(parts.size(), 3u) << gun->name;
    shapes.insert(parts);
  }
  EXPECT_EQ(shapes.size(), static_cast<size_t>(kSkins));
}

}  // namespace
}  // namespace game::testing
