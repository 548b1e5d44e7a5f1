// The level-complete screen's skin progress: which step a level fills, the shown percentage, the
// hand-out at 100 % and the claim, and the end of the level.

#include <gtest/gtest.h>

#include "RewardsWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIImage.h"
#include "game/rewards/Rounding.h"

namespace game::testing {
namespace {

constexpr int kUnset = -100;

struct Step {
  int stored;  // "PercentIndex" before the level; kUnset leaves it to its default
  float from, to;
  int storedAfter;  // read at once, before the fill ends
};

class PercentStepTest : public RewardsWorld, public ::testing::WithParamInterface<Step> {};

TEST_P(PercentStepTest, StoredStepPicksTheFill) {
  const Step& c = GetParam();
  if (c.stored != kUnset) sky::Preferences::SetInt("PercentIndex", c.stored);
  MakeWorld();
  Win(25);
  ASSERT_TRUE(skinProgress->gameObject().activeSelf());
  EXPECT_FALSE(gauge->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(skinProgress->currentPercent, c.from);
  EXPECT_FLOAT_EQ(skinProgress->targetPercent, c.to);
  EXPECT_EQ(sky::Preferences::GetInt("PercentIndex", 1), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cycle, PercentStepTest,
                         ::testing::Values(Step{kUnset, 0, 25, 1}, Step{1, 0, 25, 1},
                                           Step{2, 25, 50, 2}, Step{3, 50, 75, 3},
                                           Step{4, 75, 100, 4},
                                           // closed after a hand-out, before the level ended
                                           Step{0, 75, 100, 0},
                                           // past the list: clamped to its last step and stored
                                           Step{5, 75, 100, 4}, Step{40, 75, 100, 4},
                                           // damaged: the skin starts over
                                           Step{-3, 0, 25, 1}));

class SkinProgressTest : public RewardsWorld {};

TEST_F(SkinProgressTest, ShownPercentRoundsHalvesToEven) {
  const struct {
    float percent;
    const char* text;
  } cases[] = {{37.5f, "38%"}, {42.5f, "42%"}, {25.0f, "25%"}, {99.6f, "100%"}, {0.4f, "0%"}};
  MakeWorld();
  Win(25);
  for (const auto& c : cases) {
    skinProgress->currentPercent = c.percent;
    skinProgress->SetPercent();
    EXPECT_EQ(Text("LevelCompletePanel/SkinProgress/Percent"), c.text) << c.percent;
    EXPECT_FLOAT_EQ(skinProgress->maskImage->fillAmount, c.percent / 100.0f);
  }
  EXPECT_EQ(RoundHalfToEven(1.5f * 25.0f), 38);
  EXPECT_EQ(RoundHalfToEven(1.5f * 15.0f), 22);
}

TEST_F(SkinProgressTest, AListThatNeverReachesAHundredIsReplacedAndNamed) {
  MakeWorld();
  skinProgress->percent = {0, 30, 60, 90};
  sky::LogCapture log;
  Win(25);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "'percent' must rise strictly and end at 100"), 1);
  EXPECT_FLOAT_EQ(skinProgress->targetPercent, 25.0f);
}

TEST_F(SkinProgressTest, ProgressObjectWithoutItsWidgetGoesToTheReward) {
  MakeWorld();
  h.scene().Destroy(skinProgress);
  h.Step();
  sky::LogCapture log;
  Win(25);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "has no UISkin"), 1);
  h.Step();
  EXPECT_TRUE(gauge->gameObject().activeSelf());
}

TEST_F(SkinProgressTest, EverySkinOwnedShowsTheRewardOnTheNextFrame) {
  MakeWorld(0);
  Win(25);
  EXPECT_FALSE(gauge->gameObject().activeSelf());
  h.Step();
  EXPECT_TRUE(gauge->gameObject().activeSelf());
  EXPECT_FALSE(skinProgress->gameObject().activeSelf());
  EXPECT_EQ(sky::Preferences::GetInt("PercentIndex", 1), 1);  // no step taken
}

// A step fills at 30 points a second, fades, and hands the reward over a second after it ends.
TEST_F(SkinProgressTest, StepFillsThenTheRewardFollows) {
  sky::Preferences::SetInt("PercentIndex", 2);
  MakeWorld();
  Win(25);
  EXPECT_EQ(Text("LevelCompletePanel/SkinProgress/Percent"), "25%");
  EXPECT_EQ(skinProgress->bgImage->sprite.name, "GunSkin1");
  EXPECT_EQ(skinProgress->maskImage->sprite.name, "GunSkin1");
  h.StepSeconds(0.5);
  EXPECT_NEAR(skinProgress->currentPercent, 40.0f, 0.6f);
  h.StepSeconds(0.35);  // 25 points take 0.83 s
  EXPECT_FLOAT_EQ(skinProgress->currentPercent, 50.0f);
  EXPECT_EQ(Text("LevelCompletePanel/SkinProgress/Percent"), "50%");
  sky::Animator* fade = skinProgress->GetComponent<sky::Animator>();
  EXPECT_FALSE(fade->enabled());
  h.StepSeconds(0.3);
  EXPECT_TRUE(fade->enabled());
  EXPECT_FALSE(gauge->gameObject().activeSelf());
  h.StepSeconds(0.75);
  EXPECT_TRUE(gauge->gameObject().activeSelf());
  EXPECT_FALSE(skinProgress->gameObject().activeSelf());
  EXPECT_FALSE(Find("SkinUnlockedPanel")->activeSelf());
  EXPECT_EQ(sky::Preferences::GetInt("PercentIndex", 1), 2);
}

TEST_F(SkinProgressTest, HundredPercentHandsTheSkinOutAndTheClaimUnlocksIt) {
  sky::Preferences::SetInt("PercentIndex", 4);
  sky::Preferences::SetInt("GunIndex", 0);
  MakeWorld(2);
  Win(25);
  h.StepSeconds(0.85);  // 75 -> 100
  ASSERT_FLOAT_EQ(skinProgress->currentPercent, 100.0f);
  EXPECT_EQ(sky::Preferences::GetInt("PercentIndex", 1), 0);
  h.StepSeconds(0.45);
  EXPECT_FALSE(Find("SkinUnlockedPanel")->activeSelf());
  h.StepSeconds(0.1);
  ASSERT_TRUE(Find("SkinUnlockedPanel")->activeSelf());
  EXPECT_EQ(sky::Preferences::GetInt("GunIndex", 0), 1);  // before any claim
  EXPECT_EQ(unlocked->image->sprite.name, "GunSkin1");
  EXPECT_FALSE(skins->gunSkins[1]->unlocked);
  EXPECT_FALSE(Stored()[1]->unlocked);  // closing the game now offers the skin again

  h.Step();
  EXPECT_TRUE(unlocked->skin->activeSelf());
  EXPECT_FALSE(unlocked->header->activeSelf());
  h.StepSeconds(0.25);
  EXPECT_TRUE(unlocked->header->activeSelf());
  EXPECT_FALSE(unlocked->nextButton->activeSelf());
  h.StepSeconds(0.25);
  ASSERT_TRUE(unlocked->nextButton->activeSelf());
  EXPECT_TRUE(gauge->gameObject().activeSelf());  // the reward is underneath
  Press(Button("EarnMultiplyButton"));            // covered: the touch does not reach it
  EXPECT_TRUE(
      Find("LevelCompletePanel/Reward/Wheel/Needle")->GetComponent<sky::Animator>()->enabled());

  sky::UIButton* claim = unlocked->nextButton->GetComponent<sky::UIButton>();
  Press(claim);
  EXPECT_TRUE(skins->gunSkins[1]->unlocked);
  EXPECT_FALSE(skins->gunSkins[2]->unlocked);
  ASSERT_EQ(Stored().size(), 3u);
  EXPECT_TRUE(Stored()[1]->unlocked);
  EXPECT_FALSE(Stored()[2]->unlocked);
  EXPECT_FALSE(claim->interactable);
  EXPECT_EQ(unlocked->nextButton->GetComponent<sky::Animator>()->GetInteger("state"), 1);
  h.Step(2);
  EXPECT_FALSE(Find("SkinUnlockedPanel")->activeSelf());
  EXPECT_TRUE(gauge->gameObject().activeSelf());
  EXPECT_TRUE(loads.empty());  // the level goes on to the coin reward
}

// While the network is up the claim waits for an interstitial; the skin is handed out when it
// closes.
TEST_F(SkinProgressTest, ClaimWaitsForTheInterstitial) {
  sky::Preferences::SetInt("PercentIndex", 4);
  MakeWorld(1);
  AdsReady();
  Win(25);
  h.StepSeconds(2.5);  // fill, hand-out, claim button up
  ASSERT_TRUE(unlocked->nextButton->activeSelf());
  Press(unlocked->nextButton->GetComponent<sky::UIButton>());
  EXPECT_EQ(services.ads->Count("ShowInterstitial", kInterstitial), 1);
  EXPECT_FALSE(skins->gunSkins[1]->unlocked);
  services.ads->FireDisplayed(sky::AdFormat::Interstitial, kInterstitial);
  services.ads->FireHidden(sky::AdFormat::Interstitial, kInterstitial);
  EXPECT_TRUE(skins->gunSkins[1]->unlocked);
  EXPECT_TRUE(Stored()[1]->unlocked);
  h.Step(2);
  EXPECT_FALSE(Find("SkinUnlockedPanel")->activeSelf());
}

// The end of the level: the next step stored, the scenery moved on after a bonus cadence, the
// progression saved and the scene reloaded, once however many payments end it.
TEST_F(SkinProgressTest, ReplayStoresTheNextStepAndTheBonusCadenceMovesTheScenery) {
  const struct {
    bool hasBonus;
    int step, session;
    int environment;
  } cases[] = {
      {true, 3, 3, 1}, {true, 3, 6, 1}, {true, 3, 4, 0}, {false, 3, 3, 0}, {true, 0, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.hasBonus << " step " << c.step << " session " << c.session);
    Fresh();
    sky::Preferences::SetInt("Session", c.session);
    sky::Preferences::SetInt("PercentIndex", 3);
    MakeWorld();
    levels->hasBonusLevel = c.hasBonus;
    levels->bonusLevelStep = c.step;
    const int level = levels->GetLevel();
    h.Create("End")->AddComponent<Once>()->call = [this] {
      complete->Replay();
      complete->Replay();
    };
    h.Step();
    EXPECT_EQ(sky::Preferences::GetInt("PercentIndex", 1), 4);
    EXPECT_EQ(sky::Preferences::GetInt("Environment", 0), c.environment);
    EXPECT_EQ(sky::Preferences::GetInt("Level", 1), level + 1);
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
  }
}

}  // namespace
}  // namespace game::testing
