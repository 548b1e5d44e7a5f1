// The coin reward: the wheel's multiplier, the plain and the multiplied payout with their
// advertisements, and the level's end.

#include <algorithm>

#include <gtest/gtest.h>

#include "RewardsWorld.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/UITrigger.h"
#include "game/widgets/UISpread.h"

namespace game::testing {
namespace {

constexpr const char* kWheel = "LevelCompletePanel/Reward/Wheel/";

class CoinRewardTest : public RewardsWorld {
 protected:
  // Every skin owned, so the reward comes up on the frame after the screen. `adsUp`: the SDK has
  // a rewarded video and an interstitial ready.
  void Reward(int levelCoins, bool adsUp = false) {
    sky::Preferences::SetInt("Coin", 500);
    MakeWorld(0);
    if (adsUp) AdsReady();
    Win(levelCoins);
    h.Step(2);
    ASSERT_TRUE(gauge->gameObject().activeSelf());
    multiply = Button("EarnMultiplyButton");
    earn = Button("EarnButton");
    rewarded = multiply->gameObject().GetComponent<UIRewardedButton>();
  }
  // Holds the needle still at `x` along the wheel (0 its centre) and lets the overlaps settle.
  void Needle(float x) {
    sky::GameObject* needle = Find(std::string(kWheel) + "Needle");
    needle->GetComponent<sky::Animator>()->SetEnabled(false);
    needle->GetComponent<sky::RectTransform>()->anchoredPosition.x = x;
    h.Step();
  }
  int ZoneState(int zone) {
    return Find(std::string(kWheel) + "Zone" + std::to_string(zone))
        ->GetComponent<sky::Animator>()
        ->GetInteger("state");
  }

  sky::UIButton* multiply = nullptr;
  sky::UIButton* earn = nullptr;
  UIRewardedButton* rewarded = nullptr;
};

TEST_F(CoinRewardTest, NeedleStartsInAZoneAndSwingsOverTheOthers) {
  Reward(40);
  EXPECT_FLOAT_EQ(gauge->multiplier, 2.0f);
  EXPECT_EQ(Text("LevelCompletePanel/Reward/EarnMultiplyButton/Amount"), "+80");
  EXPECT_EQ(Text("LevelCompletePanel/Reward/Amount"), "+40");
  float seen = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    h.Step();
    seen = std::max(seen, gauge->multiplier);
  }
  EXPECT_FLOAT_EQ(seen, 5.0f);  // the middle zone on the way across
}

TEST_F(CoinRewardTest, ZoneUnderTheNeedleSetsTheAmountAndStaysWhenTheNeedleLeaves) {
  Reward(40);
  Needle(-180.0f);  // the second zone, x3
  EXPECT_FLOAT_EQ(gauge->multiplier, 3.0f);
  EXPECT_EQ(Text("LevelCompletePanel/Reward/EarnMultiplyButton/Amount"), "+120");
  EXPECT_EQ(ZoneState(1), 1);
  EXPECT_EQ(ZoneState(0), 0);
  Needle(-700.0f);  // past the end: over no zone
  EXPECT_FLOAT_EQ(gauge->multiplier, 3.0f);
  EXPECT_EQ(Text("LevelCompletePanel/Reward/EarnMultiplyButton/Amount"), "+120");
  EXPECT_EQ(ZoneState(1), 0);
}

TEST_F(CoinRewardTest, MultipliedAmountRoundsHalvesToEven) {
  const struct {
    float multiplier;
    int coins;
    const char* text;
  } cases[] = {{1.5f, 25, "+38"}, {1.5f, 15, "+22"}, {3.0f, 40, "+120"}, {2.5f, 3, "+8"}};
  Reward(25);
  for (const auto& c : cases) {
    coins->levelCoin = c.coins;
    gauge->ChangeMultiplier(c.multiplier);
    EXPECT_EQ(Text("LevelCompletePanel/Reward/EarnMultiplyButton/Amount"), c.text);
  }
}

TEST_F(CoinRewardTest, PressBeforeTheNeedleReportedTakesTheWheelsStartingValue) {
  Reward(40);
  gauge->multiplier = 0.0f;
  gauge->EarnMultiply();
  EXPECT_EQ(multiply->gameObject().GetComponent<UISpread>()->value, 80);
}

// The multiply press freezes the needle on its zone and, after the button's delay, plays the
// video with the game frozen and muted.
TEST_F(CoinRewardTest, MultiplyStopsTheWheelThenPlaysTheVideo) {
  Reward(40, true);
  Needle(-180.0f);
  Press(multiply);
  EXPECT_FALSE(Find(std::string(kWheel) + "Needle")->GetComponent<sky::Animator>()->enabled());
  EXPECT_EQ(ZoneState(1), 2);
  EXPECT_EQ(multiply->gameObject().GetComponent<UISpread>()->value, 120);
  EXPECT_FALSE(earn->interactable);
  EXPECT_FALSE(multiply->interactable);
  EXPECT_EQ(services.ads->Count("ShowRewarded"), 0);
  h.StepSeconds(rewarded->delay + 0.05f);
  EXPECT_EQ(services.ads->Count("ShowRewarded", kRewarded), 1);
  EXPECT_EQ(sky::Time::timeScale(), 0.0f);
  if (sky::Audio* audio = sky::Audio::Main()) {
    EXPECT_EQ(audio->ListenerVolume(), 0.0f);
  }
}

// A needle stopped across a border (here moving right from the x3 zone into the x5 one) settles
// in the middle of the zone it pays, so the wheel never shows two multipliers at once.
TEST_F(CoinRewardTest, StoppedNeedleSettlesInTheMiddleOfItsZone) {
  Reward(40, true);
  Needle(-180.0f);
  Needle(-88.0f);  // over the x3 zone's right edge and the x5 zone's left one
  EXPECT_FLOAT_EQ(gauge->multiplier, 5.0f);
  Press(multiply);
  h.Step();
  const auto x = [this](const std::string& name) {
    return Find(std::string(kWheel) + name)->GetComponent<sky::RectTransform>()->anchoredPosition.x;
  };
  EXPECT_FLOAT_EQ(x("Needle"), x("Zone2"));
  EXPECT_EQ(ZoneState(2), 2);
  EXPECT_EQ(ZoneState(1), 0);
  EXPECT_EQ(multiply->gameObject().GetComponent<UISpread>()->value, 200);
}

// The video ran to its reward: the multiplied amount is paid, the plain one can no longer be.
TEST_F(CoinRewardTest, RewardedVideoPaysTheMultipliedAmountOnly) {
  Reward(40, true);
  h.StepSeconds(2.0);  // the plain button is up too
  Needle(-180.0f);
  Press(multiply);
  h.StepSeconds(rewarded->delay + 0.05f);
  services.ads->FireDisplayed(sky::AdFormat::Rewarded, kRewarded);
  h.Step(30);  // watching: the game stands still
  services.ads->FireRewardReceived(kRewarded);
  services.ads->FireHidden(sky::AdFormat::Rewarded, kRewarded);
  EXPECT_EQ(sky::Time::timeScale(), 1.0f);
  h.Step();
  EXPECT_FALSE(earn->interactable);
  EXPECT_FALSE(multiply->interactable);
  Press(earn);  // refused by the interface: nothing more is paid
  h.StepSeconds(1.6);
  EXPECT_EQ(Coins(), 620);
  EXPECT_TRUE(loads.empty());
  h.StepSeconds(1.0);
  EXPECT_EQ(Coins(), 620);
  EXPECT_EQ(services.ads->Count("ShowInterstitial"), 0);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

// Closed before the reward: nothing is paid, the buttons come back, and the plain collect then
// pays the level's coins after an interstitial.
TEST_F(CoinRewardTest, VideoClosedEarlyPaysNothingThenThePlainButtonPaysAfterAnInterstitial) {
  Reward(40, true);
  Needle(-180.0f);
  Press(multiply);
  h.StepSeconds(rewarded->delay + 0.05f);
  services.ads->FireDisplayed(sky::AdFormat::Rewarded, kRewarded);
  services.ads->FireHidden(sky::AdFormat::Rewarded, kRewarded);
  EXPECT_EQ(sky::Time::timeScale(), 1.0f);
  EXPECT_TRUE(multiply->interactable);
  EXPECT_TRUE(earn->interactable);
  h.StepSeconds(2.0);
  EXPECT_EQ(Coins(), 500);
  ASSERT_TRUE(earn->gameObject().activeSelf());
  Press(earn);
  EXPECT_EQ(services.ads->Count("ShowInterstitial", kInterstitial), 1);
  h.StepSeconds(2.0);
  EXPECT_EQ(Coins(), 500);  // the interstitial is still up
  services.ads->FireDisplayed(sky::AdFormat::Interstitial, kInterstitial);
  services.ads->FireHidden(sky::AdFormat::Interstitial, kInterstitial);
  h.StepSeconds(1.6);
  EXPECT_EQ(Coins(), 540);
  h.StepSeconds(1.0);
  EXPECT_EQ(Coins(), 540);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

// Without a network (or a video) the press does nothing further: the player can still choose.
TEST_F(CoinRewardTest, MultiplyWithoutAVideoGivesTheButtonsBack) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "no video ready" : "offline");
    Fresh();
    services.network->reachable = online;
    Reward(40);
    Press(multiply);
    h.StepSeconds(rewarded->delay + 0.05f);
    EXPECT_TRUE(multiply->interactable);
    EXPECT_TRUE(earn->interactable);
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    h.StepSeconds(2.0);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(loads.empty());
  }
}

TEST_F(CoinRewardTest, OnlyTheButtonsOwnRewardTypePays) {
  Reward(40);
  Needle(-180.0f);
  Press(multiply);
  sky::LogCapture log;
  rewarded->OnFinishRewardedVideoWithSuccessEvent(RewardedAdType::AddGem);
  rewarded->OnFinishRewardedVideoWithSuccessEvent(RewardedAdType::Dismissed);
  EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Callback event"), 0);
  h.StepSeconds(2.0);
  EXPECT_EQ(Coins(), 500);
  rewarded->OnFinishRewardedVideoWithSuccessEvent(RewardedAdType::MultiplyGem);
  EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Callback event: MultiplyGem"), 1);
  h.StepSeconds(1.6);
  EXPECT_EQ(Coins(), 620);
}

// What each kind of rewarded button gives once its video paid.
TEST_F(CoinRewardTest, RewardTypesPayAndEndTheLevelAsTheyAre) {
  const struct {
    RewardedAdType type;
    int total;
    bool ends;
    bool groupHeld;
  } cases[] = {{RewardedAdType::MultiplyGem, 620, true, true},
               {RewardedAdType::AddGem, 620, false, false},
               {RewardedAdType::Dismissed, 500, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Fresh();
    Reward(40);
    Needle(-180.0f);
    Press(multiply);
    h.StepSeconds(0.5);  // no video here: the group is back
    rewarded->rewardedAdType = c.type;
    sky::LogCapture log;
    rewarded->OnFinishRewardedVideoWithSuccessEvent(c.type);
    EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Callback event: "), 1);
    h.Step();
    EXPECT_EQ(earn->interactable, !c.groupHeld);
    h.StepSeconds(2.5);
    EXPECT_EQ(Coins(), c.total);
    EXPECT_EQ(loads.size(), c.ends ? 1u : 0u);
  }
}

// Screen data missing its coin effects still pays the player and ends the level.
TEST_F(CoinRewardTest, CollectButtonWithoutItsSpreadStillPays) {
  Reward(40);
  h.scene().Destroy(earn->gameObject().GetComponent<UISpread>());
  h.StepSeconds(2.0);
  sky::LogCapture log;
  Press(earn);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "the collect button has no UISpread"), 1);
  EXPECT_EQ(Coins(), 540);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

TEST_F(CoinRewardTest, NoLevelCoinsEndTheLevelAtOnce) {
  for (const char* button : {"EarnButton", "EarnMultiplyButton"}) {
    SCOPED_TRACE(button);
    Fresh();
    Reward(0);
    h.StepSeconds(2.0);
    Press(Button(button));
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    EXPECT_EQ(Coins(), 500);
  }
}

TEST_F(CoinRewardTest, ShownAndHiddenWidgetsLogTheirListeners) {
  sky::LogCapture log;
  Reward(40);
  EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Add Event"), 1);
  EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Loaded event: MultiplyGem"), 1);
  Find("LevelCompletePanel")->SetActive(false);
  EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Remove Event"), 1);
  EXPECT_EQ(log.Count(sky::LogLevel::Debug, "Removed event: MultiplyGem"), 1);
}

}  // namespace
}  // namespace game::testing
