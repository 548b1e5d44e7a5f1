// Coins, sound and haptics with the player's switches, the connectivity overlay, and the small
// HUD widgets and loading bar.

#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/core/GameContext.h"
#include "game/core/SceneLoader.h"
#include "game/feedback/SoundManager.h"
#include "game/progression/EnvironmentManager.h"
#include "game/widgets/LevelSlider.h"
#include "game/widgets/TipManager.h"
#include "game/widgets/UIButtonInteractable.h"

namespace game::testing {
namespace {

// Coins, the sound and vibration switches and the music loop are driven through their managers,
// then the connection panel, level bar, button group, tips and loading screen. Each test sets up
// the objects it needs in the harness scene, moves time on with Step or StepSeconds, and reads the
// visible result. Player settings travel through sky::Preferences, so a test writes the "Coin",
// "Sound" or "Vibration" key to choose a starting state and reads it back to see what was stored.
// Components with fields to wire are mostly filled in before the step or activation that puts them
// to work.
class ServicesTest : public CoreWorld {};

// One manager runs through all the rows, so each row starts from the sums the row before left and
// their order matters. The increase flag adds to the level coins and the save flag to the stored
// total: {1, true, true} turns 25 and 0 into 26 and 1.
TEST_F(ServicesTest, UpdateCoinFlagsActIndependentlyAndAlwaysRefreshTheLabels) {
  struct Case {
    int coin;
    bool increase;
    bool save;
    int levelCoin;
    int total;
  };
  const Case cases[] = {
      {5, false, false, 0, 350},
      {25, true, false, 25, 350},
      {10, false, true, 25, 360},
      {-360, false, true, 25, 0},
      {-5, false, true, 25, 0},
      {1, true, true, 26, 1},
      // A charge of 500 against 1 stores 0, not a debt the next payment would have to fill.
      {-500, false, true, 26, 0},
      {50, false, true, 26, 50},
  };
  sky::Preferences::SetInt("Coin", 350);
  CoinManager coinsHere;
  int refreshes = 0;
  sky::SignalToken token = CoinManager::UpdateCoinText.Connect([&] { ++refreshes; });
  for (const Case& c : cases) {
    coinsHere.UpdateCoin(c.coin, c.increase, c.save);
    EXPECT_EQ(coinsHere.LevelCoin(), c.levelCoin) << c.coin;
    EXPECT_EQ(coinsHere.GetTotalCoin(), c.total) << c.coin;
    EXPECT_EQ(sky::Preferences::GetInt("Coin"), c.total) << "stored as shown: " << c.coin;
  }
  // One refresh per row, including the first, where both flags are false and neither sum changes.
  EXPECT_EQ(refreshes, 8);
  // The signal belongs to the class and outlives this test, while the handler holds a reference to
  // a local counter. Left connected, it would write to a dead variable at the next coin change.
  CoinManager::UpdateCoinText.Disconnect(token);
}

// Both sums are seeded with the same value so that one expected number serves for each. INT_MAX -
// 5 plus 25 would pass the top by 20 and is held at INT_MAX, while taking 350 from INT_MAX is
// ordinary arithmetic and must come out exact.
TEST_F(ServicesTest, CoinSumsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
  struct Case {
    int total;
    int coin;
    int expected;
  };
  const Case cases[] = {
      {INT_MAX - 5, 25, INT_MAX},
      {INT_MAX, -350, INT_MAX - 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    sky::Preferences::SetInt("Coin", c.total);
    CoinManager coinsHere;
    coinsHere.SetLevelCoin(c.total);
    coinsHere.UpdateCoin(c.coin, true, true);
    EXPECT_EQ(coinsHere.GetTotalCoin(), c.expected);
    EXPECT_EQ(coinsHere.LevelCoin(), c.expected);
  }
}

TEST_F(ServicesTest, ANegativeSavedTotalIsReportedAndCountsAsNone) {
  sky::Preferences::SetInt("Coin", -73);
  // The capture has to exist before the component is added, because the bad total is reported
  // while the manager comes to life.
  sky::LogCapture log;
  sky::GameObject* object = h.Create("Coins");
  CoinManager* coinsHere = object->AddComponent<CoinManager>();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "\"Coin\" is -73"), 1) << log.Text();
  EXPECT_EQ(sky::Preferences::GetInt("Coin", 0), 0);
  // Counting from none gives 10; had the -73 been kept, the sum would be -63.
  coinsHere->UpdateCoin(10, false, true);
  EXPECT_EQ(coinsHere->GetTotalCoin(), 10);
  // A total written negative behind the manager's back still reads as none.
  sky::Preferences::SetInt("Coin", -73);
  EXPECT_EQ(coinsHere->GetTotalCoin(), 0);
}

TEST_F(ServicesTest, CoinTotalSurvivesARestartButLevelCoinsDoNot) {
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("SKY_TEST_TMP") ? std::getenv("SKY_TEST_TMP") : "/tmp") /
      "g1_prefs";
  // Totals left by an earlier run would be added to the expected 120, so the folder starts out
  // empty.
  std::filesystem::remove_all(folder);
  sky::Preferences::Open(folder);
  {
    CoinManager before;
    // The two payments use one flag each, so 40 reaches only the level coins and 120 only the
    // total. After the restart a total of 160 would mean that the flags had been mixed.
    before.UpdateCoin(40, true, false);
    before.UpdateCoin(120, false, true);
  }
  // Closing and reopening the same folder makes the second manager depend on what was written to
  // disk, not on values still in memory.
  sky::Preferences::Close();
  sky::Preferences::Open(folder);
  CoinManager after;
  EXPECT_EQ(after.GetTotalCoin(), 120);
  EXPECT_EQ(after.LevelCoin(), 0);
  sky::Preferences::Close();
}

TEST_F(ServicesTest, SoundSwitchDrivesListenerVolumeAndEffects) {
  sky::AudioSetup setup;
  setup.openDevice = false;
  setup.writeMissingSounds = false;
  sky::Audio audio(setup);
  SoundManager sound;
  struct Case {
    int stored;  // -1: missing
    bool onBefore;
    int afterToggle;
  };
  // Only a missing key or a 1 counts as on. A stored 5 reads as off, so the toggle turns it into
  // 1.
  for (const Case& c :
       {Case{-1, true, 0}, Case{1, true, 0}, Case{0, false, 1}, Case{5, false, 1}}) {
    SCOPED_TRACE(c.stored);
    // Clears the value the previous row's toggle stored; without this the -1 row would not have a
    // missing key.
    sky::Preferences::DeleteAll();
    if (c.stored >= 0) sky::Preferences::SetInt("Sound", c.stored);
    EXPECT_EQ(sound.SoundOn(), c.onBefore);
    // Applies the stored switch to the listener and the effects without flipping it, so the state
    // before the toggle can be checked on the audio side too.
    sound.ChangeVolume();
    EXPECT_EQ(audio.ListenerVolume(), c.onBefore ? 1.0f : 0.0f);
    EXPECT_EQ(audio.EffectsEnabled(), c.onBefore);
    sound.ToggleSound();
    EXPECT_EQ(sky::Preferences::GetInt("Sound"), c.afterToggle);
    EXPECT_EQ(audio.ListenerVolume(), c.afterToggle == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(audio.EffectsEnabled(), c.afterToggle == 1);
  }
}

// The loop follows the scenery on screen (a boss level has its own) and stops with the sound.
TEST_F(ServicesTest, MusicFollowsTheSceneryAndTheSoundSwitch) {
  sky::AudioSetup setup;
  setup.openDevice = false;
  setup.writeMissingSounds = false;
  sky::Audio audio(setup);
  SoundManager sound;
  EnvironmentManager scenery;
  sky::Preferences::DeleteAll();
  struct Case {
    int environment;
    LevelType type;
    const char* track;
  };
  // Bonus and Cat levels play the track of their scenery; the Boss row ignores its index 2. Index
  // 5 gets the same track as index 1, which fits a cycle of four: 5 - 4 = 1.
  for (const Case& c :
       {Case{0, LevelType::Normal, "music_meadow"}, Case{3, LevelType::Bonus, "music_snow"},
        Case{2, LevelType::Boss, "music_boss"}, Case{1, LevelType::Cat, "music_desert"},
        Case{5, LevelType::Normal, "music_desert"}}) {  // a longer list wraps
    scenery.environmentIndex = c.environment;
    scenery.levelType = c.type;
    sound.UpdateMusic(&scenery);
    EXPECT_EQ(audio.MusicTrack(), c.track);
  }
  sound.UpdateMusic(nullptr);  // a scene without scenery keeps the loop
  EXPECT_EQ(audio.MusicTrack(), "music_desert");
  sound.ToggleSound();
  EXPECT_EQ(audio.MusicTrack(), "");
  // A scenery update while the sound is off must not start the loop again.
  sound.UpdateMusic(&scenery);
  EXPECT_EQ(audio.MusicTrack(), "");
  sound.ToggleSound();
  sound.UpdateMusic(&scenery);
  EXPECT_EQ(audio.MusicTrack(), "music_desert");
}

TEST_F(ServicesTest, FirstSoundManagerIsSharedAndOutlivesSceneLoads) {
  sky::GameObject* first = h.Create("Sound");
  auto* shared = first->AddComponent<SoundManager>();
  h.Create("Sound 2")->AddComponent<SoundManager>();
  // The second manager is already added here, so this shows that a later arrival does not take
  // over the registration.
  EXPECT_EQ(GameContext::Of(h.scene()).registeredSound(), shared);
  h.scene().LoadScene("Game");
  EXPECT_EQ(GameContext::Of(h.scene()).registeredSound(), shared);
  EXPECT_EQ(h.scene().Find("Sound 2"), nullptr);
}

TEST_F(ServicesTest, HapticsHonourVibrationAndDeviceSupport) {
  MakeManagers();
  using P = sky::HapticPreset;
  // With a count of 3 the first pulse plays within the call and the other two follow one per step.
  // The three extra steps further down show that the series ends there.
  taptic->Impact(HapticTypes::MediumImpact, 0.0f, 3);
  EXPECT_EQ(services.haptics->played.size(), 1u);
  h.Step();
  EXPECT_EQ(services.haptics->played.size(), 2u);
  h.Step();
  EXPECT_EQ(services.haptics->played,
            (std::vector<P>{P::MediumImpact, P::MediumImpact, P::MediumImpact}));
  h.Step(3);
  EXPECT_EQ(services.haptics->played.size(), 3u);

  services.haptics->played.clear();
  // Four requests in a row give six pulses within 0.6 s: one Failure, then five LightImpact.
  // Neither HeavyImpact nor a Success preset appears in the list, and the count of 0 must not
  // upset the series.
  taptic->ImpactPattern(HapticTypes::HeavyImpact);
  taptic->Impact(HapticTypes::LightImpact, 0.0f, 0);
  taptic->ImpactPattern(HapticTypes::Failure);
  taptic->ImpactPattern(HapticTypes::Success);
  h.StepSeconds(0.6);
  EXPECT_EQ(services.haptics->played,
            (std::vector<P>{P::Failure, P::LightImpact, P::LightImpact, P::LightImpact,
                            P::LightImpact, P::LightImpact}));

  services.haptics->played.clear();
  // Each refused request is made with one condition off, and both conditions are restored before
  // the step. A request that had merely been queued would therefore play now and fail the check.
  sky::Preferences::SetInt("Vibration", 0);
  taptic->Impact(HapticTypes::HeavyImpact, 0.0f, 1);
  sky::Preferences::SetInt("Vibration", 1);
  services.haptics->supported = false;
  taptic->Impact(HapticTypes::HeavyImpact, 0.0f, 1);
  services.haptics->supported = true;
  h.Step();
  EXPECT_TRUE(services.haptics->played.empty());
  // The number 9 cast to HapticTypes comes back as LightImpact.
  EXPECT_EQ(taptic->GetType(static_cast<HapticTypes>(9)), P::LightImpact);
}

TEST_F(ServicesTest, NoConnectionOverlayFollowsTheNetworkWithinASecond) {
  MakeManagers();
  h.Create("Network")->AddComponent<NetworkManager>();
  h.Step(2);
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
  services.network->reachable = false;
  // One second plus a small margin, since the panel may lag behind the network by up to a second.
  h.StepSeconds(1.05);
  EXPECT_TRUE(Shown(Panels::NetworkPanel));
  EXPECT_FALSE(GameContext::Of(h.scene()).registeredNetwork()->CheckInternetConnection());
  services.network->reachable = true;
  h.StepSeconds(1.05);
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
}

TEST_F(ServicesTest, LevelBarShowsProgressWithItsHeadStartOnlyInPlay) {
  MakeManagers();
  sky::Transform& playerPoint = h.Create("Player")->transform();
  sky::Transform& goal = h.Create("Goal")->transform();
  goal.SetPosition({0, 0, 40});
  sky::GameObject* bar = h.Create("Bar");
  // The bar stays inactive while its fields are wired, so that the slider first runs with player,
  // target and fill all set.
  bar->SetActive(false);
  auto* fill = h.Create("Fill")->AddComponent<sky::UIImage>();
  fill->fillAmount = 0.5f;
  auto* slider = bar->AddComponent<LevelSlider>();
  slider->player = &playerPoint;
  slider->target = &goal;
  slider->fill = fill;
  bar->SetActive(true);
  h.Step();
  EXPECT_FLOAT_EQ(slider->totalDistance, 40.0f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);  // not in play yet
  gameManager->gameState = GameState::Play;
  // The fill is the covered share of the 40 units plus 0.03, kept between 0.03 and 1. At z = 20
  // that is 20 / 40 + 0.03 = 0.53; at 40 it would be 1.03 and is cut to 1; behind the start, at
  // -10, it stays at 0.03.
  const struct {
    float z;
    float shown;
  } cases[] = {{0, 0.03f}, {20, 0.53f}, {40, 1.0f}, {-10, 0.03f}};
  for (const auto& c : cases) {
    playerPoint.SetPosition({0, 0, c.z});
    h.Step();
    EXPECT_NEAR(fill->fillAmount, c.shown, 1e-5f) << c.z;
  }
}

TEST_F(ServicesTest, ButtonGroupSwitchesOffOnClickAndCanBeHeldOff) {
  sky::GameObject* a = h.Create("A");
  auto* own = a->AddComponent<sky::UIButton>();
  auto* other = h.Create("B")->AddComponent<sky::UIButton>();
  auto* group = a->AddComponent<UIButtonInteractable>();
  group->buttons = {own, other};
  h.Step();
  own->Click();
  EXPECT_FALSE(own->interactable);
  EXPECT_FALSE(other->interactable);
  group->ChangeInteractable(true);
  EXPECT_TRUE(other->interactable);
  group->AlwaysDisableInteractable();
  EXPECT_FALSE(other->interactable);
  // The hold is lasting: a button that something else switches on is off again after the next
  // step.
  for (int i = 0; i < 3; ++i) {
    other->interactable = true;
    h.Step();
    EXPECT_FALSE(other->interactable);
  }
}

TEST_F(ServicesTest, DragAndReleaseTips) {
  auto* tips = h.Create("Tips")->AddComponent<TipManager>();
  tips->tipDrag = h.Create("Drag");
  tips->tipRelease = h.Create("Release");
  // Both objects are created active, so showing one tip must also hide the other.
  tips->EnableTip(Tip::Drag);
  EXPECT_TRUE(tips->tipDrag->activeSelf());
  EXPECT_FALSE(tips->tipRelease->activeSelf());
  tips->EnableTip(Tip::Release);
  EXPECT_FALSE(tips->tipDrag->activeSelf());
  EXPECT_TRUE(tips->tipRelease->activeSelf());
  tips->DisableTip();
  EXPECT_FALSE(tips->tipRelease->activeSelf());
}

TEST_F(ServicesTest, LoadingScreenFillsItsBarThenHandsOverToTheGameSceneOnce) {
  std::vector<std::pair<std::string, std::string>> files = {{"Game", R"({"name": "Game"})"}};
  // Eight files share the inner name "T" but have different file names, T0 to T7. With "Game" they
  // make nine templates, which at three per frame take three steps.
  for (int i = 0; i < 8; ++i) files.emplace_back(sky::Str("T", i), R"({"name": "T"})");
  LoadTemplates(files);
  ASSERT_EQ(sky::AssetDatabase::Instance().PrefabNames().size(), 9u);
  for (const char* next : {"Nowhere", "Game"}) {
    SCOPED_TRACE(next);
    loads.clear();
    sky::LogCapture log;
    sky::GameObject* screen = h.Create("Loading");
    // Kept inactive until bar, next scene and pace are set, because activating the screen starts
    // the loading.
    screen->SetActive(false);
    auto* bar = screen->AddComponent<sky::UIImage>();
    bar->fillAmount = 0.0f;
    auto* loader = screen->AddComponent<SceneLoader>();
    loader->loadingSlider = bar;
    loader->nextScene = next;
    loader->prefabsPerFrame = 3;
    // Kept across the load, so that its bar can be read after the hand-over and a second
    // hand-over from the same screen would show.
    h.scene().DontDestroyOnLoad(screen);
    screen->SetActive(true);
    if (std::string_view(next) == "Nowhere") {
      // A scene that has no template is reported once, not on each of the five steps, and neither
      // moves the bar nor starts a load.
      h.Step(5);
      EXPECT_EQ(log.Count(sky::LogLevel::Error, "\"Nowhere\""), 1);
      EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
      EXPECT_TRUE(loads.empty());
      continue;
    }
    const float fills[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f};  // 3, 6 and 9 of 9 templates ready
    for (float fill : fills) {
      // Checked before each step, so the hand-over can happen only in the third step, the one that
      // fills the bar.
      EXPECT_TRUE(loads.empty());
      h.Step();
      EXPECT_NEAR(bar->fillAmount, fill, 1e-5f);
    }
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    h.Step(3);
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
  }
}

// Progress is divided by 0.9, the point where just the activation remains: 0.45 / 0.9 = 0.5, and
// 0.9 already gives a full bar.
TEST(LoadingBar, FillFollowsProgressUntilOnlyTheActivationIsLeft) {
  EXPECT_FLOAT_EQ(SceneLoader::FillFor(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(SceneLoader::FillFor(0.45f), 0.5f);
  EXPECT_FLOAT_EQ(SceneLoader::FillFor(0.9f), 1.0f);
}

}  // namespace
}  // namespace game::testing
