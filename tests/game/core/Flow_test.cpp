// Game state and screen switching: delayed switches, the replay request, the space key, and the
// home / HUD / game-over screens that drive the state.

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/rewards/UIGaugeSystem.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/HUDPanel.h"
#include "game/screens/HomePanel.h"
#include "game/screens/LevelCompletePanel.h"
#include "game/widgets/UICollectables.h"
#include "game/widgets/UISpread.h"

namespace game::testing {
namespace {

// Runs `call` once from inside a frame, as a button press would, so that a reload it asks for
// waits for the end of that frame.
class FrameCall : public sky::Component {
 public:
  // Stays empty until a test assigns it. Update does nothing while it is empty, so the component
  // can be added first and given its work afterwards.
  std::function<void()> call;
  void Update() override {
    // Empties `call` before running it, so later frames find nothing to run, and a callback that
    // assigned a new `call` would not have it wiped on return.
    if (auto once = std::exchange(call, nullptr)) once();
  }
};

class FlowTest : public CoreWorld {
 protected:
  FlowTest() {
    // This load passes through the recording loader in CoreWorld and leaves its own entry, so the
    // list is cleared to leave room for just the reloads a test causes.
    h.scene().LoadScene("Game");
    loads.clear();
  }
};

TEST_F(FlowTest, ChangeStateTakesEffectNextFrameAndEachCallAtItsOwnTime) {
  MakeManagers();
  h.Step();  // the home screen's start-up switch
  // A delay of zero still goes through the queue: the panel stays hidden until the next step.
  panels->ChangeState(Panels::ShopPanel, true, 0.0f);
  EXPECT_FALSE(Shown(Panels::ShopPanel));
  h.Step();
  EXPECT_TRUE(Shown(Panels::ShopPanel));

  // Two pending switches for one panel must not replace each other. The hide is due at 0.5 s and
  // the show at 1.0 s, so the panel is hidden at 0.6 s and visible again at 0.6 + 0.5 = 1.1 s.
  panels->ChangeState(Panels::ShopPanel, false, 0.5f);
  panels->ChangeState(Panels::ShopPanel, true, 1.0f);
  h.StepSeconds(0.6);
  EXPECT_FALSE(Shown(Panels::ShopPanel));
  h.StepSeconds(0.5);
  EXPECT_TRUE(Shown(Panels::ShopPanel));

  // 42 matches no panel. The lookup answers null, and the queued switch must get through the
  // following step without touching a screen; there is nothing to check afterwards beyond the step
  // returning.
  EXPECT_EQ(panels->FindPanel(static_cast<Panels>(42)), nullptr);
  panels->ChangeState(static_cast<Panels>(42), true, 0.0f);
  h.Step();
}

TEST_F(FlowTest, ReplayRequestReloadsTheSceneAndStoresNothing) {
  MakeManagers([&] { gameManager->gameState = GameState::Play; });
  EXPECT_TRUE(gameManager->CheckState(GameState::Play));
  gameManager->SetState(GameState::GameOver);
  EXPECT_EQ(gameManager->gameState, GameState::GameOver);
  gameManager->SetState(GameState::Play);
  // Starts at a value the request never produces, so reading Play below also proves that the
  // callback ran.
  GameState after = GameState::Pause;
  // Asking from inside a frame leaves the old manager alive long enough to read its state right
  // after the request. That state must still be Play, because Replay triggers a reload and is not
  // stored.
  h.Create("Caller")->AddComponent<FrameCall>()->call = [&] {
    GameContext::Of(h.scene()).registeredGame()->SetState(GameState::Replay);
    after = GameContext::Of(h.scene()).registeredGame()->gameState;
  };
  h.Step();
  EXPECT_EQ(after, GameState::Play);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
  EXPECT_EQ(GameContext::Of(h.scene()).registeredGame(),
            nullptr);  // the old scene's manager is gone
}

TEST_F(FlowTest, SpaceKeyReplaysAtAnyTime) {
  MakeManagers();
  // The key is injected before the step so that this frame's update sees it. No game state is set
  // up first.
  sky::Input::InjectKey(sky::kKeySpace);
  h.Step();
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

class ScreensTest : public FlowTest {
 protected:
  // The three screens with their child objects, hidden as the screen templates have them.
  void MakeScreens() {
    // The screens already exist and are hidden when this callback runs, so components and fields
    // can be filled in before a screen is first shown.
    MakeManagers([&] {
      home = Screen(Panels::HomePanel)->AddComponent<HomePanel>();
      home->button = Child(Panels::HomePanel, "Play");
      home->levelBar = Child(Panels::HomePanel, "LevelBar");
      home->notification = Child(Panels::HomePanel, "Badge");
      // Starts visible, unlike its siblings, so the level 1 case passes only if the home screen
      // actively hides it.
      home->shopButton = Child(Panels::HomePanel, "Shop", true);
      hud = Screen(Panels::HUDPanel)->AddComponent<HUDPanel>();
      hud->currentLevelText = Child(Panels::HUDPanel, "Level", true)->AddComponent<sky::UIText>();
      hud->tip = Child(Panels::HUDPanel, "Tip", true);
      hud->slideTip = Child(Panels::HUDPanel, "Slide", true);
      hud->releaseTip = Child(Panels::HUDPanel, "Release", true);
      gameOver = Screen(Panels::GameOverPanel)->AddComponent<GameOverPanel>();
      gameOver->title = Child(Panels::GameOverPanel, "Title");
      gameOver->replayButton = Child(Panels::GameOverPanel, "Replay");
    });
    // Some tests call MakeScreens more than once. A publisher still registered with the scene is
    // kept; otherwise a new one is built.
    if (GameContext::Of(h.scene()).registeredPublisher()) return;
    sky::GameObject* publisher = h.Create("Publisher");
    // Hidden until both components are attached, so that neither wakes without the other in place.
    publisher->SetActive(false);
    publisher->AddComponent<AdsManager>();
    publisher->AddComponent<BVManager>();
    publisher->SetActive(true);
  }
  // Needs MakeManagers to have filled in the panel references, since the parent is looked up
  // through Screen.
  sky::GameObject* Child(Panels p, const char* name, bool shown = false) {
    sky::GameObject* child = h.Create(name, Screen(p).get());
    child->SetActive(shown);
    return child;
  }

  HomePanel* home = nullptr;
  HUDPanel* hud = nullptr;
  GameOverPanel* gameOver = nullptr;
};

TEST_F(ScreensTest, HomeScreenShopButtonAndCoinBadge) {
  struct Case {
    int level;
    int coins;
    bool shopShown;
    bool badge;
  };
  // The last two rows sit on either side of the badge's price limit: at level 2, 349 coins leave
  // it off and 350 turn it on.
  const Case cases[] = {{1, 0, false, false}, {2, 349, true, false}, {2, 350, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " coins " << c.coins);
    // Progress is stored before the screens are built, so that start-up already reads this row's
    // values.
    sky::Preferences::SetInt("Level", c.level);
    sky::Preferences::SetInt("Coin", c.coins);
    MakeScreens();
    h.Step(2);  // the start-up switch lands on the frame after the first
    EXPECT_TRUE(Shown(Panels::HomePanel));
    EXPECT_EQ(home->shopButton->activeSelf(), c.shopShown);
    EXPECT_EQ(home->notification->activeSelf(), c.badge);
    EXPECT_FALSE(home->levelBar->activeSelf());
    h.Step();
    EXPECT_TRUE(home->levelBar->activeSelf());
    // The play button comes later than the level bar: still hidden after 0.7 s, visible after 0.7
    // + 0.15 = 0.85 s.
    h.StepSeconds(0.7);
    EXPECT_FALSE(home->button->activeSelf());
    h.StepSeconds(0.15);
    EXPECT_TRUE(home->button->activeSelf());
    // Clears the way for the next row's managers and screens. Screen(p) still reads through the
    // panel manager after its object has been passed to Destroy, so the step that completes the
    // removal has to come last.
    sky::Destroy(&gameManager->gameObject());
    for (Panels p : {Panels::HomePanel, Panels::HUDPanel, Panels::GameOverPanel}) {
      sky::Destroy(Screen(p).get());
    }
    h.Step();
  }
}

TEST_F(ScreensTest, PlayStartsTheLevelWhenTheHudShowsASecondLater) {
  sky::Preferences::SetInt("Level", 7);
  MakeScreens();
  int levelStarts = 0;
  sky::SignalToken token = HUDPanel::LevelStart.Connect([&] { ++levelStarts; });
  h.Step();
  // The state changes at once, while the screens swap about a second later; the checks at 0.95 s
  // and 1.05 s bracket that moment.
  home->Play();
  EXPECT_EQ(gameManager->gameState, GameState::Play);
  h.StepSeconds(0.95);
  EXPECT_TRUE(Shown(Panels::HomePanel));
  EXPECT_EQ(levelStarts, 0);
  h.StepSeconds(0.1);
  EXPECT_FALSE(Shown(Panels::HomePanel));
  EXPECT_TRUE(Shown(Panels::HUDPanel));
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(hud->currentLevelText->text, "LEVEL 7");
  EXPECT_EQ(services.analytics->Count("game_started"), 1);
  // The signal belongs to the class, not to this scene, and the handler refers to a local counter,
  // so it must be disconnected before the test returns.
  HUDPanel::LevelStart.Disconnect(token);
}

TEST_F(ScreensTest, ShopOpensFromHomeOnlyWhenTheSceneHasAShop) {
  MakeScreens();
  h.Step(2);
  ASSERT_TRUE(Shown(Panels::HomePanel));
  sky::Ref<sky::GameObject> shop = panels->shopPanel;
  // Takes the shop out of the scene while `shop` keeps the reference for the second half of the
  // test.
  panels->shopPanel.reset();
  {
    sky::LogCapture log;
    home->OpenShop();
    h.Step(2);
    EXPECT_TRUE(Shown(Panels::HomePanel));  // not left on an empty screen
    EXPECT_EQ(log.Count(sky::LogLevel::Warning, "no shop screen"), 1);
  }
  panels->shopPanel = shop;
  // The shop must open with or without a network. Each pass first puts the home screen back,
  // because the previous one left the shop showing.
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    services.network->reachable = online;
    Screen(Panels::ShopPanel)->SetActive(false);
    Screen(Panels::HomePanel)->SetActive(true);
    home->OpenShop();
    h.Step();
    EXPECT_FALSE(Shown(Panels::HomePanel));
    EXPECT_TRUE(Shown(Panels::ShopPanel));
  }
}

TEST_F(ScreensTest, FirstTouchHintHidesOnlyOnATouchDuringPlay) {
  MakeScreens();
  Screen(Panels::HUDPanel)->SetActive(true);
  h.TouchDown({10, 10});
  h.Step(2);
  EXPECT_TRUE(hud->tip->activeSelf());  // a touch before play
  // Releasing before play starts means the hint can be dismissed only by a new touch, not by one
  // held over from earlier.
  h.TouchUp({10, 10});
  h.Step();
  gameManager->gameState = GameState::Play;
  // Play without a touch is checked separately, so the state change alone is shown not to hide the
  // hint.
  h.Step();
  EXPECT_TRUE(hud->tip->activeSelf());
  h.TouchDown({10, 10});
  h.Step();
  EXPECT_FALSE(hud->tip->activeSelf());
  EXPECT_TRUE(hud->hideTip);
}

TEST_F(ScreensTest, HostageHints) {
  MakeScreens();
  const struct {
    int value;
    bool slide;
    bool release;
  } cases[] = {{0, false, true}, {1, true, false}, {2, false, false}};
  // Both hints start visible and the same HUD is reused, so the rows also cover transitions: 0
  // hides slide, 1 brings it back and hides release, 2 hides both.
  for (const auto& c : cases) {
    hud->ChangeHostageTip(c.value);
    EXPECT_EQ(hud->slideTip->activeSelf(), c.slide) << c.value;
    EXPECT_EQ(hud->releaseTip->activeSelf(), c.release) << c.value;
  }
}

TEST_F(ScreensTest, GameOverShowsItsButtonsThenReplaysWithOrWithoutNetwork) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    services.network->reachable = online;
    // The previous pass ended in a reload, so its entry is dropped and the screens are built anew.
    loads.clear();
    MakeScreens();
    h.Step();
    Screen(Panels::GameOverPanel)->SetActive(true);
    // Showing the screen reports the event immediately, before any step. The service doubles
    // outlive the reload, so the count adds up: 1 after the offline pass, 2 after the online one.
    EXPECT_EQ(services.analytics->Count("game_finished"), online ? 2 : 1);
    h.Step();
    EXPECT_TRUE(gameOver->title->activeSelf());
    EXPECT_FALSE(gameOver->replayButton->activeSelf());
    h.StepSeconds(1.0);
    EXPECT_TRUE(gameOver->replayButton->activeSelf());
    h.Create("Button")->AddComponent<FrameCall>()->call = [this] { gameOver->Replay(); };
    h.Step();
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
  }
}

// The won level's coins reach the saved total only through the collect button and the coin
// counter, once, and the count moves on to the next level.
TEST_F(ScreensTest, LevelCompleteBanksTheLevelCoinsOnceThenMovesOn) {
  LevelCompletePanel* complete = nullptr;
  UIGaugeSystem* reward = nullptr;
  MakeManagers([&] {
    complete = Screen(Panels::LevelCompletePanel)->AddComponent<LevelCompletePanel>();
    complete->title = Child(Panels::LevelCompletePanel, "Title");
    h.Create("Counter", Screen(Panels::LevelCompletePanel).get())->AddComponent<UICollectables>();
    sky::GameObject* gauge = Child(Panels::LevelCompletePanel, "Reward");
    complete->gaugeSystem = gauge;
    reward = gauge->AddComponent<UIGaugeSystem>();
    reward->earnText = h.Create("Amount", gauge)->AddComponent<sky::UIText>();
    sky::GameObject* collect = h.Create("Collect", gauge);
    reward->earn = collect->AddComponent<sky::UIButton>();
    collect->AddComponent<UISpread>();
  });
  // Written after the managers were created, yet the total below must read 100, so it has to
  // follow the stored value.
  sky::Preferences::SetInt("Coin", 100);
  const int level = levels->GetLevel();
  h.Step();
  coins->UpdateCoin(27, true, false);
  EXPECT_EQ(coins->GetTotalCoin(), 100);  // pickups during play are not booked yet

  Screen(Panels::LevelCompletePanel)->SetActive(true);
  h.Step(2);
  ASSERT_TRUE(reward->gameObject().activeSelf());
  EXPECT_EQ(reward->earnText->text, "+27");
  // The reward appears without its collect button, which must turn up within the next 2.1 s.
  EXPECT_FALSE(reward->earn->gameObject().activeSelf());
  h.StepSeconds(2.1);
  EXPECT_TRUE(reward->earn->gameObject().activeSelf());

  // Both presses fall in the same frame. Banking once gives 100 + 27 = 127; counting the second
  // press too would give 154.
  h.Create("Button")->AddComponent<FrameCall>()->call = [reward] {
    reward->Earn();
    reward->Earn();  // a second press before the reload
  };
  h.StepSeconds(1.6);
  EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 127);
  EXPECT_TRUE(loads.empty());  // the count runs first
  // By 2.6 s after the press the level has advanced by one and a single reload has happened, with
  // the total unchanged.
  h.StepSeconds(1.0);
  EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 127);
  EXPECT_EQ(sky::Preferences::GetInt("Level", 0), level + 1);
  EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

}  // namespace
}  // namespace game::testing
