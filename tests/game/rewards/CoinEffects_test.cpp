// Coins flying to the counter and the counter booking and counting them.

#include <algorithm>
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "RewardsWorld.h"
#include "engine/animation/Animator.h"
#include "engine/storage/Preferences.h"
#include "game/widgets/SpreadCollectable.h"
#include "game/widgets/UICoin.h"

namespace game::testing {
namespace {

class CoinEffectsTest : public RewardsWorld {
 protected:
  // The counter is shown (with the screen) over a saved total of `total`.
  void Counter(int total) {
    sky::Preferences::SetInt("Coin", total);
    MakeWorld(0);
    Win(0);
    h.Step();
  }
  // The counter's text on every frame from now on, each value once, until it has not changed
  // for a second or the level ended (the reload takes the screen).
  std::vector<std::string> Count() {
    std::vector<std::string> seen{Total()};
    for (int quiet = 0; quiet < 60 && loads.empty(); ++quiet) {
      h.Step();
      if (!loads.empty() || Total() == seen.back()) continue;
      seen.push_back(Total());
      quiet = 0;
    }
    return seen;
  }
  std::string Total() { return Text("LevelCompletePanel/Coins/Total"); }
  // Steps until the total is booked; the frames it took.
  int UntilBooked(int before) {
    int frames = 0;
    while (Coins() == before && frames < 200) {
      h.Step();
      ++frames;
    }
    return frames;
  }
  static std::vector<std::string> Range(int from, int to) {
    std::vector<std::string> out;
    for (int64_t v = from; v <= to; ++v) out.push_back(std::to_string(v));
    return out;
  }
};

// 120 coins: booked at once after 1.5 s; only the last 25 are counted up, one per frame.
TEST_F(CoinEffectsTest, LargeAmountIsBookedThenItsLastCoinsCounted) {
  Counter(500);
  events->increaseCoin.Raise(120, true);
  EXPECT_EQ(UntilBooked(500), 90);  // 1.5 s
  EXPECT_EQ(Coins(), 620);
  EXPECT_EQ(Total(), "596");  // 595 and its first step in the same frame
  std::vector<std::string> shown = Count();
  EXPECT_EQ(shown, Range(596, 620));
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

TEST_F(CoinEffectsTest, ReplayComesFourTenthsAfterTheLastCoin) {
  Counter(500);
  events->increaseCoin.Raise(120, true);
  int frames = 0;
  while (Total() != "620" && frames++ < 300) h.Step();
  h.StepSeconds(0.35);
  EXPECT_TRUE(loads.empty());
  h.StepSeconds(0.1);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
  EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 620);
}

TEST_F(CoinEffectsTest, SmallAmountCountsEveryCoinAndReplayIsOptional) {
  Counter(500);
  events->increaseCoin.Raise(10, false);
  EXPECT_EQ(UntilBooked(500), 90);
  EXPECT_EQ(Total(), "501");
  std::vector<std::string> shown = Count();
  EXPECT_EQ(shown, Range(501, 510));
  EXPECT_EQ(Coins(), 510);
  EXPECT_TRUE(loads.empty());
}

// At the top of the range the counter counts only what was booked, never past the largest total.
TEST_F(CoinEffectsTest, ATotalAtTheTopOfTheRangeCountsWhatWasBooked) {
  Counter(INT_MAX - 10);
  events->increaseCoin.Raise(120, true);
  UntilBooked(INT_MAX - 10);
  EXPECT_EQ(Count(), Range(INT_MAX - 9, INT_MAX));
  EXPECT_EQ(Coins(), INT_MAX);
}

TEST_F(CoinEffectsTest, HiddenCounterPaysNothing) {
  Counter(500);
  Find("LevelCompletePanel")->SetActive(false);
  events->increaseCoin.Raise(40, true);
  CoinManager::UpdateCoinText.Raise();
  h.StepSeconds(2.5);
  EXPECT_EQ(Coins(), 500);
  EXPECT_TRUE(loads.empty());
}

// A burst of spawnCount + 1 icons: each scatters, flies into the counter's icon, pulses it with
// a light haptic, and is gone 2.5 s after it was made.
TEST_F(CoinEffectsTest, BurstIconsFlyToTheCounterAndAreGoneAfterTwoAndAHalfSeconds) {
  Counter(500);
  sky::GameObject* button = Find("LevelCompletePanel/Reward/EarnMultiplyButton");
  SpreadCollectable* burst = button->GetComponentInChildren<SpreadCollectable>();
  ASSERT_NE(burst, nullptr);
  burst->spawnCount = 9;
  burst->Spawn();
  EXPECT_EQ(burst->gameObject().GetComponentsInChildren<UICoin>().size(), 10u);
  h.StepSeconds(0.5);
  EXPECT_EQ(burst->gameObject().GetComponentsInChildren<UICoin>().size(), 10u);  // still scattering
  h.StepSeconds(1.6);
  sky::GameObject* target = Find("LevelCompletePanel/Coins/Icon");
  EXPECT_EQ(target->GetComponentsInChildren<UICoin>().size(), 10u);
  EXPECT_EQ(target->GetComponent<sky::Animator>()->currentStateName(), "CollectableScale");
  const auto light = std::count(services.haptics->played.begin(), services.haptics->played.end(),
                                sky::HapticPreset::LightImpact);
  EXPECT_EQ(light, 10);
  EXPECT_EQ(burst->arrived, 10);  // each arrival ticked a step higher than the one before
  h.StepSeconds(0.35);
  EXPECT_EQ(h.scene().FindObjectsOfType<UICoin>().size(), 10u);
  h.StepSeconds(0.1);
  EXPECT_TRUE(h.scene().FindObjectsOfType<UICoin>().empty());
}

}  // namespace
}  // namespace game::testing
