// The settings screen's switches and closing, and the rating prompt: when it comes, what its two
// buttons store, and the store's review flow it starts.

#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UIButton.h"
#include "game/screens/SettingsPanel.h"

namespace game::testing {
namespace {

// Drives the settings switches and the rating prompt with real taps, then compares three things:
// the stored preference, the animator's "state" number and which objects are active. A switch is a
// pair of objects, and the stored value picks one of them when the screen opens; a press only
// animates that one. The rating tests also step the review double by hand, so the request stays
// unanswered until the test completes it.
class SettingsTest : public ShippedGame {
 protected:
  SettingsPanel& Settings() {
    return *Screen(Panels::SettingsPanel)->GetComponent<SettingsPanel>();
  }
  void Open() {
    Game().panelManager->ChangeState(Panels::SettingsPanel, true, 0.0f);
    Frames(2);
    ASSERT_TRUE(Shown(Panels::SettingsPanel));
  }
  void Close() {
    Game().panelManager->ChangeState(Panels::SettingsPanel, false, 0.0f);
    Frames();
  }
  // The number tells the last press apart: 0 is a switch at rest since opening, 1 one just turned
  // off, 2 one just turned on.
  static int State(const sky::Ref<sky::GameObject>& toggle) {
    return toggle->GetComponent<sky::Animator>()->GetInteger("state");
  }
};

TEST_F(SettingsTest, VibrationSwitchAnimatesThePressAndReopensOnTheStoredSetting) {
  Start({{"Level", 2}});
  Frames(2);
  EXPECT_FALSE(Shown(Panels::SettingsPanel));  // the scene starts with it hidden
  Open();
  SettingsPanel& settings = Settings();
  ASSERT_TRUE(settings.vibrateToggleOn->activeSelf());
  EXPECT_FALSE(settings.vibrateToggleOff->activeSelf());
  EXPECT_EQ(settings.toggleVibration, settings.vibrateToggleOn);

  Tap(settings.vibrateToggleOn.get());
  // The fallback is the opposite of the expected value, so a key that was never written fails the
  // check.
  EXPECT_EQ(sky::Preferences::GetInt("Vibration", 1), 0);
  EXPECT_FALSE(settings.VibrationOn());
  EXPECT_EQ(State(settings.vibrateToggleOn), 1);
  Seconds(0.3);
  // The press does not swap the objects: the on-switch now wears its off look.
  EXPECT_TRUE(settings.vibrateToggleOn->activeSelf());
  EXPECT_FLOAT_EQ(settings.vibrateToggleOn->transform().Find("On")->localScale().x, 0.0f);

  // Closing hides both objects of each pair, which leaves the choice to the next opening.
  Close();
  for (const auto* toggle : {&settings.vibrateToggleOn, &settings.vibrateToggleOff,
                             &settings.soundToggleOn, &settings.soundToggleOff}) {
    EXPECT_FALSE((*toggle)->activeSelf());
  }
  Open();
  EXPECT_FALSE(settings.vibrateToggleOn->activeSelf());
  ASSERT_TRUE(settings.vibrateToggleOff->activeSelf());
  EXPECT_EQ(settings.toggleVibration, settings.vibrateToggleOff);
  EXPECT_EQ(State(settings.vibrateToggleOff), 0);
  Tap(settings.vibrateToggleOff.get());
  EXPECT_EQ(sky::Preferences::GetInt("Vibration", 0), 1);
  EXPECT_EQ(State(settings.vibrateToggleOff), 2);

  // Opened again after a press, a switch rests in its own look, not the last press's.
  Close();
  // The press above stored 1, which would bring up the on-switch. Writing 0 directly makes the
  // same off-switch come back, whose state was last 2, so the check sees whether opening resets
  // it.
  sky::Preferences::SetInt("Vibration", 0);
  Open();
  EXPECT_EQ(State(settings.vibrateToggleOff), 0);
  EXPECT_FLOAT_EQ(settings.vibrateToggleOff->transform().Find("Off")->localScale().x, 1.0f);
}

TEST_F(SettingsTest, AnySoundValueButOneShowsOffAndAPressTurnsItOn) {
  // Sound is neither 0 nor 1 here: 5 reads as off, the first press stores 1 and the second stores
  // 0, all on the same off-switch object.
  Start({{"Level", 2}, {"Sound", 5}});
  Frames(2);
  Open();
  SettingsPanel& settings = Settings();
  EXPECT_FALSE(settings.soundToggleOn->activeSelf());
  ASSERT_TRUE(settings.soundToggleOff->activeSelf());
  Tap(settings.soundToggleOff.get());
  EXPECT_EQ(sky::Preferences::GetInt("Sound", 0), 1);
  EXPECT_EQ(State(settings.soundToggleOff), 2);
  Tap(settings.soundToggleOff.get());
  EXPECT_EQ(sky::Preferences::GetInt("Sound", 1), 0);
  EXPECT_EQ(State(settings.soundToggleOff), 1);
}

TEST_F(SettingsTest, CloseButtonPopsTheWindowDownThenHidesTheScreenASecondLater) {
  Start({{"Level", 2}});
  Frames(2);
  Open();
  // Closing only deactivates the screen, so this pointer still serves after the second opening.
  sky::Animator* window = Settings().panel.get();
  ASSERT_TRUE(window);
  Tap(Part(Panels::SettingsPanel, "Window/CloseButton"));
  EXPECT_TRUE(window->GetBool("PopDown"));
  Seconds(0.9);
  EXPECT_TRUE(Shown(Panels::SettingsPanel));
  Seconds(0.15);
  EXPECT_FALSE(Shown(Panels::SettingsPanel));
  // Opened again, the window is up again.
  Open();
  EXPECT_FALSE(window->GetBool("PopDown"));
  // PopDown is cleared by now, but the window needs time to grow back to full scale.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Part(Panels::SettingsPanel, "Window")->transform().localScale().x, 1.0f);
}

class RatePromptTest : public ShippedGame {
 protected:
  sky::GameObject* RateButton() { return Part(Panels::RatePanel, "Window/RateButton"); }
  sky::GameObject* LaterButton() { return Part(Panels::RatePanel, "Window/LaterButton"); }
};

TEST_F(RatePromptTest, ComesHalfASecondInOnLevelThreeAndOnEveryTenthUntilRated) {
  struct Case {
    int level;
    int rate;
    bool prompt;
  };
  // Level 13 rules out a prompt on any level that merely ends in 3, and the last two rows repeat
  // qualifying levels with the rating already stored.
  const Case cases[] = {{3, 0, true},   {10, 0, true}, {20, 0, true}, {1, 0, false},
                        {13, 0, false}, {3, 1, false}, {10, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " rate " << c.rate);
    Start({{"Level", c.level}, {"Rate", c.rate}});
    // 24 frames, then 9 more: the half second, 30 frames, ends between the two checks, so a prompt
    // that came early would fail the first one.
    Seconds(0.4);
    EXPECT_FALSE(Shown(Panels::RatePanel));
    Seconds(0.15);
    EXPECT_EQ(Shown(Panels::RatePanel), c.prompt);
  }
}

// "LATER" closes the prompt without rating, so the next qualifying level asks again; meanwhile
// the prompt keeps the home screen beneath it out of reach.
TEST_F(RatePromptTest, LaterClosesWithoutRatingAndTheHomeScreenIsBlockedUntilItHides) {
  Start({{"Level", 3}});
  Seconds(1.0);
  ASSERT_TRUE(Shown(Panels::RatePanel));
  // The play button must be active before the tap; otherwise the unchanged state would prove
  // nothing about the prompt blocking it.
  sky::GameObject* play = Part(Panels::HomePanel, "PlayButton");
  ASSERT_TRUE(play && play->activeSelf());
  Tap(play);
  EXPECT_EQ(Game().gameState, GameState::Start);

  Tap(LaterButton());
  EXPECT_EQ(Screen(Panels::RatePanel)->GetComponent<sky::Animator>()->GetInteger("state"), 1);
  // One choice only: a second press of either button does nothing.
  EXPECT_FALSE(RateButton()->GetComponent<sky::UIButton>()->interactable);
  Tap(RateButton());
  EXPECT_EQ(review->requests, 0);
  // The blocked tap above already used two frames, so this check comes 50 frames after the choice
  // and the next one 62, on either side of a second.
  Seconds(0.8);
  EXPECT_TRUE(Shown(Panels::RatePanel));
  Seconds(0.2);
  EXPECT_FALSE(Shown(Panels::RatePanel));
  EXPECT_EQ(sky::Preferences::GetInt("Rate", 0), 0);

  // The same tap at the same place now starts play, which shows that the prompt alone had held it
  // back.
  Tap(play);
  EXPECT_EQ(Game().gameState, GameState::Play);
}

TEST_F(RatePromptTest, RateStoresTheChoiceRequestsTheReviewThenLaunchesIt) {
  for (const bool requestFails : {false, true}) {
    SCOPED_TRACE(requestFails ? "request fails" : "request succeeds");
    // A new double for each pass starts its counts at zero. It has to be in place before Start,
    // which hands it to the game.
    review = std::make_shared<sky::InAppReviewDouble>();
    Start({{"Level", 3}});
    Seconds(1.0);
    Tap(RateButton());
    // The choice is stored before the store has answered, so a failed request still counts as
    // rated and the prompt does not return.
    EXPECT_EQ(sky::Preferences::GetInt("Rate", 0), 1);
    EXPECT_EQ(review->requests, 1);
    Frames(5);
    EXPECT_TRUE(review->launches.empty());  // not before the request has answered
    ASSERT_TRUE(review->CompleteRequest(requestFails ? "no store" : ""));
    Frames(2);
    // A failed request launches nothing, so only the other pass has a launch to complete.
    EXPECT_EQ(review->launches.size(), requestFails ? 0u : 1u);
    if (!requestFails) {
      EXPECT_TRUE(review->CompleteLaunch());
    }
    // Both passes end alike: the prompt closes, and the failure is not followed by a second
    // request.
    Seconds(1.0);
    EXPECT_FALSE(Shown(Panels::RatePanel));
    EXPECT_EQ(review->requests, 1);
  }
}

}  // namespace
}  // namespace game::testing
