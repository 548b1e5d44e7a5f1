// The chest room in the shipped game scene, played by touches: when it comes up, keys and
// chests, the out-of-keys choice, more keys, the end that reloads the scene, and the prizes
// reaching the saved total.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "game/chestroom/ChestRoomChest.h"
#include "game/chestroom/ChestRoomGate.h"
#include "game/chestroom/ChestRoomPanel.h"
#include "game/chestroom/Prize.h"
#include "game/screens/ShippedGame.h"

namespace game {
namespace {

class ChestRoomTest : public testing::ShippedGame {
 protected:
  // The game on level `level` with `coins`, the room shown by its gate as after a continue.
  ChestRoomPanel& Open(int level = 6, int coins = 0) {
    Start({{"Level", level}, {"Coin", coins}});
    Frames(2);
    EXPECT_TRUE(ChestRoomGate::OpenSceneRoomIfDue());
    Frames(2);
    return *Room();
  }
  ChestRoomPanel* Room() {
    for (ChestRoomPanel* room : scene_->FindObjectsOfType<ChestRoomPanel>()) {
      if (room->gameObject().activeInHierarchy()) return room;
    }
    return nullptr;
  }
  void TapChest(ChestRoomPanel& room, int i) {
    Tap(&room.chests[static_cast<size_t>(i)]->gameObject());
  }
  int Opened(ChestRoomPanel& room) {
    return static_cast<int>(room.chests.size()) - room.ClosedChests();
  }
  int Coins() { return sky::Preferences::GetInt("Coin"); }
  // What a game killed now would find on disk.
  int OnDisk(const char* key, int fallback = -1) {
    const std::filesystem::path folder = sky::Preferences::Current().FilePath().parent_path();
    return sky::PreferencesStore(folder).GetInt(key, fallback);
  }
  // The coins of the prizes shown so far.
  int PrizesShown(ChestRoomPanel& room) {
    int sum = 0;
    for (const auto& chest : room.chests) {
      const sky::GameObject* prize = chest->prize.get();
      if (chest->IsOpened() && prize) sum += prize->GetComponent<Prize>()->coin;
    }
    return sum;
  }
};

TEST_F(ChestRoomTest, ComesUpAfterEveryFifthCompletedLevel) {
  struct Case {
    int level;  // "Level" after the continue saved the progression
    bool room;
  };
  const Case cases[] = {{6, true}, {11, true}, {7, false}, {5, false}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    Start({{"Level", c.level}});
    Frames(2);
    EXPECT_FALSE(Room()) << "hidden until the game shows it";
    EXPECT_EQ(ChestRoomGate::OpenSceneRoomIfDue(), c.room);
    Frames(2);
    EXPECT_EQ(Room() != nullptr, c.room);
  }
}

TEST_F(ChestRoomTest, DealsOneBestPrizeAmongTheChests) {
  ChestRoomPanel& room = Open();
  ASSERT_EQ(room.chests.size(), 6u);
  EXPECT_EQ(std::count(room.positions.begin(), room.positions.end(), 1), 1);
  int best = 0;
  for (const auto& chest : room.chests) {
    ASSERT_TRUE(chest->prize);
    EXPECT_FALSE(chest->prize->activeSelf()) << "prizes stay hidden until opened";
    best += chest->prize->GetComponent<Prize>()->type == PrizeType::Best;
  }
  EXPECT_EQ(best, 1);
}

TEST_F(ChestRoomTest, ThreeKeysThenMoreKeysOrLeave) {
  ChestRoomPanel& room = Open(6, 40);
  TapChest(room, 0);
  EXPECT_EQ(room.keyCount, 2);
  Frames(1);
  EXPECT_FALSE(room.chests[1]->GetComponent<sky::UIButton>()->interactable)
      << "no second key within half a second";
  TapChest(room, 1);
  EXPECT_EQ(room.keyCount, 2);
  Seconds(0.5);
  TapChest(room, 0);  // already open: no key spent
  EXPECT_EQ(room.keyCount, 2);
  TapChest(room, 1);
  Seconds(0.6);
  TapChest(room, 2);
  EXPECT_EQ(room.keyCount, 0);
  EXPECT_EQ(Opened(room), 3);
  EXPECT_FALSE(room.noThanksButton->activeSelf());
  Seconds(0.55);
  EXPECT_FLOAT_EQ(room.keysContainer->GetComponent<sky::CanvasGroup>()->alpha, 0.0f)
      << "the key row fades out over half a second";
  Seconds(0.5);
  EXPECT_TRUE(room.noThanksButton->activeSelf());
  EXPECT_TRUE(room.additionalKeyButton->activeSelf());
  EXPECT_FALSE(room.keysContainer->activeSelf());

  // More keys (the rewarded video's reward): three more chests, then every chest is open.
  room.CallbackHandler();
  Frames(2);
  EXPECT_TRUE(room.keysContainer->activeSelf());
  EXPECT_FALSE(room.noThanksButton->activeSelf());
  for (int i = 3; i < 6; ++i) {
    TapChest(room, i);
    Seconds(0.6);
  }
  EXPECT_EQ(Opened(room), 6);
  // Every prize reaches the saved total before the room reloads the scene.
  Seconds(3.0);
  EXPECT_GE(Coins(), 40 + 5 * 10 + 100);
  EXPECT_FALSE(Room()) << "the scene was reloaded with the room hidden";
  EXPECT_EQ(sky::Preferences::GetInt("Key", -1), 0);
}

TEST_F(ChestRoomTest, NoThanksLeavesOnTheNextFrameKeepingThePrizes) {
  ChestRoomPanel& room = Open(6, 0);
  for (int i = 0; i < 3; ++i) {
    TapChest(room, i);
    Seconds(0.6);
  }
  Seconds(0.5);
  const int shown = PrizesShown(room);
  ASSERT_TRUE(room.noThanksButton->activeSelf());
  Tap(room.noThanksButton.get());
  // The last prize's coins were still flying: it was credited as its chest opened.
  Frames(2);
  EXPECT_EQ(sky::Preferences::GetInt("Key", -1), 0);
  EXPECT_EQ(Coins(), shown);
  EXPECT_FALSE(Room());
}

// A tap can land in the frame before the buttons go off: with no key left it opens nothing.
TEST_F(ChestRoomTest, ATapWithNoKeyLeftOpensNothing) {
  ChestRoomPanel& room = Open(6, 0);
  for (int i = 0; i < 3; ++i) {
    TapChest(room, i);
    Seconds(0.6);
  }
  ASSERT_EQ(room.keyCount, 0);
  room.ChooseChest(3);  // the chest's button, before it goes off
  EXPECT_EQ(room.keyCount, 0);
  EXPECT_FALSE(room.chests[3]->IsOpened());
  EXPECT_EQ(Opened(room), 3);
}

// The prize is on disk the moment its chest opens, with the key it cost: a game killed while
// the coins fly keeps both.
TEST_F(ChestRoomTest, APrizeIsSavedAsItsChestOpens) {
  ChestRoomPanel& room = Open(6, 40);
  EXPECT_EQ(OnDisk("ChestRoomKeys"), 3) << "the room is pending before its first key";
  TapChest(room, 0);
  const int prize = room.chests[0]->prize->GetComponent<Prize>()->coin;
  EXPECT_GT(prize, 0);
  EXPECT_EQ(OnDisk("Coin"), 40 + prize);
  EXPECT_EQ(OnDisk("ChestRoomKeys"), 2);
  Seconds(3.0);
  EXPECT_EQ(Coins(), 40 + prize) << "credited once, not again when shown";
}

// Killed with the room up (its keys partly spent), the game offers the room again at the next
// start, with the keys it had left; leaving it clears what was pending.
TEST_F(ChestRoomTest, ARoomUpWhenTheGameStoppedComesBackWithItsKeysLeft) {
  ChestRoomPanel& first = Open(6, 0);
  TapChest(first, 0);
  Seconds(0.6);
  TapChest(first, 1);
  const int credited = OnDisk("Coin");
  ASSERT_EQ(OnDisk("ChestRoomKeys"), 1);
  ASSERT_EQ(OnDisk("Level"), 6) << "the level was saved before the room";

  Restart();
  Frames(3);
  ChestRoomPanel* room = Room();
  ASSERT_TRUE(room) << "the pending room is up at the start";
  EXPECT_EQ(room->keyCount, 1);
  EXPECT_EQ(Opened(*room), 0) << "a fresh deal";
  EXPECT_EQ(Coins(), credited);
  TapChest(*room, 4);
  EXPECT_EQ(room->keyCount, 0);
  Seconds(1.1);
  ASSERT_TRUE(room->noThanksButton->activeSelf()) << "out of keys: the two choices";
  Tap(room->noThanksButton.get());
  Frames(2);
  EXPECT_FALSE(Room());
  EXPECT_EQ(OnDisk("ChestRoomKeys"), -1) << "nothing pending once the room is left";
  EXPECT_EQ(sky::Preferences::GetInt("Level"), 6);

  Restart();
  Frames(3);
  EXPECT_FALSE(Room()) << "not offered twice";
}

// Stores from before the room could be pending have no such key: no room at the start.
TEST_F(ChestRoomTest, AStoreWithoutAPendingRoomStartsOnTheHomeScreen) {
  Start({{"Level", 6}});
  Frames(3);
  EXPECT_FALSE(Room());
}

TEST_F(ChestRoomTest, NormalPrizeDrawsFromItsRange) {
  Start({});
  Frames(2);
  const sky::Prefab* prefab = sky::AssetRef<sky::Prefab>("ChestPrizeCoins").get();
  ASSERT_TRUE(prefab);
  std::set<int> drawn;
  for (int i = 0; i < 80; ++i) {
    sky::GameObject* object = scene_->Instantiate(*prefab);
    object->SetActive(false);
    Prize* prize = object->GetComponent<Prize>();
    prize->minRange = 10;
    prize->maxRange = 20;
    object->SetActive(true);
    Frames(1);
    drawn.insert(prize->coin);
    EXPECT_EQ(prize->coinText->text, std::to_string(prize->coin));
    sky::Destroy(object);
  }
  EXPECT_EQ(*drawn.begin(), 10);
  EXPECT_EQ(*drawn.rbegin(), 19);
}

}  // namespace
}  // namespace game
