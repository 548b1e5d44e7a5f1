// Bonus prizes and the level-end chest on the shipped bonus platforms: a prize roped and let go
// fully wrapped spins, bursts, drops its small chest that pays 10 and leaves the platform; the
// platform advances after the last prize, or waits for its level-end chest, which pays 25 (50 on
// a boss level), shows the same amount and completes the level once.

#include "../GrabTouch.h"
#include "../shared/EncounterWorld.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIText.h"
#include "game/bonus/BonusChest.h"
#include "game/bonus/BonusController.h"
#include "game/platforms/LevelEndChest.h"
#include "game/rope/RopeWrapper.h"

namespace game::testing {
namespace {

// Roped and let go, fully wrapped or not, as a finger on the thing does it.
template <class T>
void RopeAndLetGo(T& thing, bool wrapped) {
  SendTouchDown(thing);
  if (wrapped) thing.ropeWrapper->wrapped = true;
  SendTouchUp(thing);
}

class BonusPlatform : public EncounterWorld {
 protected:
  std::vector<BonusController*> Prizes() { return h.scene().FindObjectsOfType<BonusController>(); }
  LevelEndChest* LevelChest() { return h.scene().FindObjectOfType<LevelEndChest>(); }
  std::string ShownReward() {
    for (sky::UIText* label : h.scene().FindObjectsOfType<sky::UIText>()) {
      if (!label->text.empty() && label->text[0] == '+') return label->text;
    }
    return "";
  }
};

TEST_F(BonusPlatform, ThreePrizesPayThirtyAndTheLastOneGoneAdvancesThePlatform) {
  Platform* platform = Load("platform_bonus_gifts");
  ASSERT_EQ(Prizes().size(), 3u);
  EXPECT_EQ(platform->enemies.size(), 3u) << "each prize counts as an enemy";
  for (BonusController* prize : Prizes()) RopeAndLetGo(*prize, true);
  h.StepSeconds(1.05);
  for (BonusController* prize : Prizes()) {
    EXPECT_FALSE(prize->mesh->activeSelf()) << "burst";
    for (const auto& piece : prize->bones) EXPECT_TRUE(piece->activeSelf());
  }
  h.StepSeconds(0.9);
  EXPECT_EQ(coins->LevelCoin(), 30) << "each small chest pays 0.75 s after it opens";
  EXPECT_EQ(ShownReward(), "+10");
  EXPECT_EQ(platform->enemies.size(), 3u);
  EXPECT_EQ(gameManager->gameState, GameState::Play);
  h.StepSeconds(0.5);
  EXPECT_TRUE(platform->enemies.empty()) << "gone 2.1 s after the release";
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
  EXPECT_EQ(coins->LevelCoin(), 55) << "and the last platform's 25";
  EXPECT_EQ(h.scene().FindObjectsOfType<BonusChest>().size(), 3u) << "the small chests stay";
  // A small chest opened again (a second hit, a stray call) pays nothing more.
  for (BonusChest* chest : h.scene().FindObjectsOfType<BonusChest>()) chest->OpenChest();
  h.StepSeconds(1.0);
  EXPECT_EQ(coins->LevelCoin(), 55);
}

TEST_F(BonusPlatform, APrizeLetGoBeforeTheWrapCompletesWaitsToBeRopedAgain) {
  Load("platform_bonus_gifts");
  BonusController* prize = Prizes().front();
  RopeAndLetGo(*prize, false);
  EXPECT_FALSE(prize->Opening());
  h.StepSeconds(3.0);
  ASSERT_EQ(Prizes().size(), 3u);
  EXPECT_EQ(coins->LevelCoin(), 0);
  RopeAndLetGo(*prize, true);
  EXPECT_TRUE(prize->Opening());
  RopeAndLetGo(*prize, true);  // a second rope during the opening is ignored
  h.StepSeconds(2.3);
  EXPECT_EQ(coins->LevelCoin(), 10);
}

TEST_F(BonusPlatform, TheClearedLastPlatformWaitsForItsChestWhichCompletesTheLevelOnce) {
  Platform* platform = Load("platform_bonus_chest");
  platform->EnableControls();
  for (BonusController* prize : Prizes()) prize->Death();
  h.StepSeconds(1.0);
  EXPECT_EQ(gameManager->gameState, GameState::Play) << "the chest ends this level";
  LevelEndChest* chest = LevelChest();
  ASSERT_NE(chest, nullptr);
  RopeAndLetGo(*chest, false);
  h.StepSeconds(1.5);
  EXPECT_EQ(gameManager->gameState, GameState::Play) << "let go too early: the band comes off";
  RopeAndLetGo(*chest, true);
  RopeAndLetGo(*chest, true);
  h.StepSeconds(0.9);
  EXPECT_EQ(gameManager->gameState, GameState::Play) << "spinning for 1 s";
  h.StepSeconds(0.2);
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
  EXPECT_TRUE(chest->effect->activeSelf());
  h.StepSeconds(2.0);
  EXPECT_EQ(coins->LevelCoin(), 25) << "paid once";
}

struct ChestCase {
  bool bossLevels;
  int session;
  int reward;
};

class ChestReward : public BonusPlatform, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(ChestReward, PaysAndShowsTheLevelReward) {
  levels->hasBossLevel = GetParam().bossLevels;
  levels->bonusLevelStep = 10;
  sky::Preferences::SetInt("Session", GetParam().session);
  Platform* platform = Load("platform_bonus_chest");
  platform->EnableControls();
  RopeAndLetGo(*LevelChest(), true);
  h.StepSeconds(1.1);
  EXPECT_EQ(coins->LevelCoin(), GetParam().reward);
  EXPECT_EQ(ShownReward(), "+" + std::to_string(GetParam().reward));
}

INSTANTIATE_TEST_SUITE_P(Levels, ChestReward,
                         ::testing::Values(ChestCase{true, 9, 50}, ChestCase{true, 19, 50},
                                           ChestCase{true, 8, 25}, ChestCase{false, 9, 25}));

TEST_F(BonusPlatform, TheChestHintShowsOnTheFirstLevelOnlyUntilTheFirstTouch) {
  Platform* platform = Load("platform_bonus_chest");
  LevelEndChest* chest = LevelChest();
  EXPECT_FALSE(chest->canControl) << "usable once the player has arrived";
  platform->EnableControls();
  EXPECT_TRUE(chest->tip->activeSelf());
  SendTouchDown(*chest);
  EXPECT_FALSE(chest->tip->activeSelf());
  SendTouchUp(*chest);

  sky::Preferences::SetInt("Level", 2);
  platform->DisableControls();
  platform->EnableControls();
  EXPECT_FALSE(chest->tip->activeSelf());
}

}  // namespace
}  // namespace game::testing
