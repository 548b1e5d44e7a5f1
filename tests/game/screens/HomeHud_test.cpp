// The home screen, the HUD and the game-over screen as the shipped game scene has them.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include "ShippedGame.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIText.h"

#include "engine/scene/Transform.h"
#include "game/core/GameContext.h"
#include "game/enemies/Muscle.h"
#include "game/player/Player.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/HUDPanel.h"
#include "game/screens/HomePanel.h"
#include "game/widgets/FloatOver.h"

namespace game::testing {
namespace {

// Checks three screens by starting the scene on chosen preferences, stepping it in frames of a
// sixtieth of a second and reading which objects are active. The helpers look their component up
// on each call, because Start replaces the scene and a reference kept from before it would belong
// to the old one. Delays are checked from both sides, once shortly before they end and once
// shortly after.
class HomeHudTest : public ShippedGame {
 protected:
  HomePanel& Home() { return *Screen(Panels::HomePanel)->GetComponent<HomePanel>(); }
  HUDPanel& Hud() { return *Screen(Panels::HUDPanel)->GetComponent<HUDPanel>(); }
};

TEST_F(HomeHudTest, ShopButtonBadgeAndStageBarFollowLevelCoinsAndEnvironments) {
  struct Case {
    int level;
    int coins;
    int environmentsUnlocked;
    bool shop;
    bool badge;
    bool stageBar;
  };
  // Start wipes the preferences, so no row inherits from the one before. The rows with 349 and 350
  // coins differ by a single coin and pin the badge's threshold at 350.
  const Case cases[] = {
      {1, 0, 0, false, false, true},
      {2, 349, 0, true, false, true},
      {2, 350, 0, true, true, true},
      {4, 5000, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " coins " << c.coins);
    Start({{"Level", c.level}, {"Coin", c.coins}, {"EnvironmentUnlocked", c.environmentsUnlocked}});
    Frames(3);
    ASSERT_TRUE(Shown(Panels::HomePanel));
    EXPECT_EQ(Home().shopButton->activeSelf(), c.shop);
    EXPECT_EQ(Home().notification->activeSelf(), c.badge);
    EXPECT_EQ(Home().levelBar->activeSelf(), c.stageBar);
    // Three frames in, the play button is still hidden; 48 more, 0.85 seconds in all, must bring
    // it up.
    EXPECT_FALSE(Home().button->activeSelf());
    Seconds(0.8);
    EXPECT_TRUE(Home().button->activeSelf());
  }
}

// The play press sets Play at once; the HUD, and with it the level, comes a second later. The
// first-touch hint waits for the player to reach the enemies (not said while walking in); the
// press itself leaves it alone, the first touch once it shows hides it.
TEST_F(HomeHudTest, PlayShowsTheHudASecondLaterAndTheHintGoesOnTheFirstTouchInPlay) {
  Start({{"Level", 7}});
  Seconds(1.0);
  Tap(Home().button.get());
  EXPECT_EQ(Game().gameState, GameState::Play);
  EXPECT_TRUE(Shown(Panels::HomePanel));
  Seconds(0.9);
  EXPECT_FALSE(Shown(Panels::HUDPanel));
  Seconds(0.15);
  EXPECT_FALSE(Shown(Panels::HomePanel));
  ASSERT_TRUE(Shown(Panels::HUDPanel));
  EXPECT_EQ(Hud().currentLevelText->text, "LEVEL 7");

  EXPECT_FALSE(Hud().tip->activeSelf());
  for (int frame = 0; frame < 600 && !Hud().tip->activeSelf(); ++frame) Frames();
  EXPECT_TRUE(Hud().tip->activeSelf());
  EXPECT_FALSE(Hud().hideTip);
  sky::Input::InjectTouch(sky::TouchPhase::Down, {10, 950});
  Frames();
  EXPECT_FALSE(Hud().tip->activeSelf());
  sky::Input::InjectTouch(sky::TouchPhase::Up, {10, 950});
  Frames();
}

// The home screen takes every touch while it fades out after PLAY: a finger put on an enemy
// behind it fires no rope; once the screen is gone the same touch does.
TEST_F(HomeHudTest, TouchDuringTheHomeFadeFiresNoRope) {
  Start({{"Level", 2}});
  Seconds(1.0);
  Tap(Home().button.get());
  ASSERT_TRUE(Shown(Panels::HomePanel));
  Muscle* enemy = nullptr;
  glm::vec2 point{};
  for (Muscle* muscle : scene_->FindObjectsOfType<Muscle>()) {
    const glm::vec3 s = sky::Camera::main()->WorldToScreenPoint(muscle->transform().position());
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > sky::Screen::width() || s.y > sky::Screen::height())
      continue;
    enemy = muscle;
    point = {s.x, s.y};
    break;
  }
  ASSERT_NE(enemy, nullptr) << "no enemy on screen at the start of level 2";
  sky::Input::InjectTouch(sky::TouchPhase::Down, point);
  Frames();
  EXPECT_FALSE(enemy->ropeWrapperObject->activeSelf());
  sky::Input::InjectTouch(sky::TouchPhase::Up, point);
  Seconds(1.0);
  ASSERT_FALSE(Shown(Panels::HomePanel));
  const glm::vec3 s = sky::Camera::main()->WorldToScreenPoint(enemy->transform().position());
  sky::Input::InjectTouch(sky::TouchPhase::Down, {s.x, s.y});
  Frames();
  EXPECT_TRUE(enemy->ropeWrapperObject->activeSelf());
}

// A tutorial enemy's sign rides over its head and shows only while the enemy is held: before
// the grab no sign stands over the idle enemies.
TEST_F(HomeHudTest, TutorialSignsShowOverTheHeldEnemyOnly) {
  Start({{"Level", 1}});
  Seconds(1.0);
  Tap(Home().button.get());
  Seconds(2.0);
  const auto partsShown = [](FloatOver& sign) {
    for (sky::Transform* part : sign.transform().children()) {
      if (part->gameObject().activeSelf()) return true;
    }
    return false;
  };
  const std::vector<FloatOver*> signs = scene_->FindObjectsOfType<FloatOver>();
  ASSERT_FALSE(signs.empty()) << "no tutorial sign came up on level 1";
  for (FloatOver* sign : signs) EXPECT_FALSE(partsShown(*sign));

  FloatOver& sign = *signs.front();
  const glm::vec3 s = sky::Camera::main()->WorldToScreenPoint(sign.body->position());
  sky::Input::InjectTouch(sky::TouchPhase::Down, {s.x, s.y});
  Frames(20);  // the band winds on
  EXPECT_TRUE(partsShown(sign));
  EXPECT_LT(glm::distance(sign.transform().position(),
                          sign.body->position() + glm::vec3(0, sign.height, 0)),
            1e-3f);
  for (FloatOver* other : signs) {
    if (other != &sign) EXPECT_FALSE(partsShown(*other));
  }
  sky::Input::InjectTouch(sky::TouchPhase::Up, {s.x, s.y});
  Frames();
}

TEST_F(HomeHudTest, HudHintsCaptionsAndDamageFlash) {
  Start({{"Level", 2}});
  Frames(2);
  HUDPanel& hud = Hud();
  const struct {
    int value;
    bool slide;
    bool release;
  } cases[] = {{0, false, true}, {1, true, false}, {2, false, false}};
  for (const auto& c : cases) {
    hud.ChangeHostageTip(c.value);
    EXPECT_EQ(hud.slideTip->activeSelf(), c.slide) << c.value;
    EXPECT_EQ(hud.releaseTip->activeSelf(), c.release) << c.value;
  }
  EXPECT_FALSE(hud.damage->activeSelf());
  hud.GetDamaged();
  EXPECT_TRUE(hud.damage->activeSelf());
  hud.ChangeTipState(true);
  EXPECT_TRUE(hud.powerSlider->activeSelf());
  EXPECT_TRUE(hud.tapTip->activeSelf());
  hud.ChangeTipState(false);
  EXPECT_FALSE(hud.powerSlider->activeSelf());
  EXPECT_FALSE(hud.tapTip->activeSelf());
  // The bar has to be up beforehand, or finding it hidden afterwards would not show that the call
  // hid it.
  ASSERT_TRUE(hud.levelBar->activeSelf());
  hud.ShowBossLevelText();
  EXPECT_FALSE(hud.levelBar->activeSelf());
  EXPECT_TRUE(hud.bossLevelTxt->activeSelf());
}

TEST_F(HomeHudTest, GameOverShowsTitleThenReplayButtonAndReplaysOffline) {
  network->reachable = false;
  Start({{"Level", 2}, kNoOfflineNotice});
  Frames(2);
  Game().gameState = GameState::GameOver;
  Game().panelManager->ChangeState(Panels::GameOverPanel, true, 0.0f);
  Frames();
  auto* over = Screen(Panels::GameOverPanel)->GetComponent<GameOverPanel>();
  ASSERT_TRUE(Shown(Panels::GameOverPanel));
  EXPECT_FALSE(over->title->activeSelf());
  Frames();
  EXPECT_TRUE(over->title->activeSelf());
  EXPECT_FALSE(over->replayButton->activeSelf());
  Seconds(1.0);
  ASSERT_TRUE(over->replayButton->activeSelf());
  Tap(over->replayButton.get());
  // A fresh scene: its game manager is back at the start with the home screen.
  Frames(2);
  ASSERT_TRUE(GameContext::Of(*scene_).registeredGame());
  EXPECT_EQ(Game().gameState, GameState::Start);
  EXPECT_TRUE(Shown(Panels::HomePanel));
  EXPECT_FALSE(Shown(Panels::GameOverPanel));
}

}  // namespace
}  // namespace game::testing
