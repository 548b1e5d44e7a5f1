// The autoplay bot gets through the reward screens the way a player does: it claims a new skin
// first, asks for the multiplied coins on every other level and collects plainly when the video
// did not pay.

#include <gtest/gtest.h>

#include "RewardsWorld.h"
#include "engine/animation/Animator.h"
#include "engine/storage/Preferences.h"
#include "game/bot/AutoPlayer.h"

namespace game::testing {
namespace {

class RewardBotTest : public RewardsWorld {
 protected:
  // Steps until the level ends (at most 15 s); true when the wheel was stopped on the way.
  bool PlayUntilReload() {
    sky::Animator* needle =
        Find("LevelCompletePanel/Reward/Wheel/Needle")->GetComponent<sky::Animator>();
    const sky::Ref<sky::Animator> swing(needle);
    bool stopped = false;
    for (int frame = 0; frame < 900 && loads.empty(); ++frame) {
      h.Step();
      if (swing && !swing->enabled()) stopped = true;
    }
    return stopped;
  }
};

TEST_F(RewardBotTest, MultipliedCoinsOnEveryOtherLevelPlainWhenTheVideoDidNotPay) {
  const struct {
    int level;
    bool online;
    bool multiply;
  } cases[] = {{2, true, true}, {2, false, true}, {3, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.online ? "" : " offline"));
    Fresh();
    services.network->reachable = c.online;
    sky::Preferences::SetInt("Level", c.level);
    sky::Preferences::SetInt("Coin", 100);
    MakeWorld(0);
    AutoPlayer::Of(h.scene());
    Win(30);
    EXPECT_EQ(PlayUntilReload(), c.multiply);
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 130);
  }
}

// The multiply button comes up under the skin-unlocked screen as its claim button does.
TEST_F(RewardBotTest, NewSkinIsClaimedBeforeTheCoins) {
  sky::Preferences::SetInt("Level", 2);
  sky::Preferences::SetInt("PercentIndex", 4);
  sky::Preferences::SetInt("Coin", 100);
  MakeWorld(2);
  AutoPlayer::Of(h.scene());
  Win(30);
  const std::string file =
      skins->FilePath();  // the collection goes with the reload; its file stays
  PlayUntilReload();
  std::vector<FileManager::GunDataPtr> stored;
  ASSERT_EQ(FileManager::ReadSkins(file, stored), "");
  ASSERT_GT(stored.size(), 1u);
  EXPECT_TRUE(stored[1]->unlocked);
  EXPECT_EQ(sky::Preferences::GetInt("GunIndex", 0), 1);
  EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 130);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
  EXPECT_EQ(sky::Preferences::GetInt("PercentIndex", 0), 1);
}

}  // namespace
}  // namespace game::testing
