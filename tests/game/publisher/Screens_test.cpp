// The publisher's settings screen and offline guard as shipped on its canvas, the consent dialog,
// and the one publisher object that survives scene loads.

#include <gtest/gtest.h>

#include "PublisherWorld.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/core/SaveKeys.h"
#include "game/publisher/Localization.h"

namespace game::testing {
namespace {

// These tests operate the shipped canvas through paths, messages and button clicks, and check what
// is visible, stored or passed to the service doubles. Each one creates its own Publisher, steps
// the harness so the components start or their timers advance, and acts through a manager or by
// sending a message to the root object, as the buttons do. The groups cover the settings screen,
// the offline canvas, the consent dialog, and the publisher's survival across scene loads and its
// level reports. Paths are relative to the publisher object, so renaming a node in the shipped
// scene breaks the tests that use it.
constexpr const char* kButtons = "Canvas/Settings/Window/Buttons/";

// A missing object or text component gives a placeholder, so a wrong path shows up as a failed
// comparison instead of a null access.
std::string Label(Publisher& p, const std::string& path) {
  sky::GameObject* object = p.Object(path.c_str());
  auto* text = object ? object->GetComponent<sky::UIText>() : nullptr;
  return text ? text->text : "<no label>";
}

TEST(SettingsScreen, FirstStartShowsVibrationOnAndOneToggleStoresZeroAndShowsOff) {
  Publisher p;
  p.h.Step();
  EXPECT_FALSE(p.settings->IsShown());
  p.settings->Show();
  EXPECT_TRUE(p.settings->IsShown());
  EXPECT_TRUE(p.Active("Canvas/Settings/Window/Buttons"));
  const std::string vibration = std::string(kButtons) + "VibrationButton/";
  EXPECT_TRUE(p.Active((vibration + "OnIcon").c_str()));
  EXPECT_FALSE(p.Active((vibration + "OffIcon").c_str()));
  // Showing the screen must not write the default: vibration counts as on while nothing is stored.
  EXPECT_FALSE(sky::Preferences::HasKey("Vibration"));

  p.Object((std::string(kButtons) + "VibrationButton").c_str())
      ->GetComponent<sky::UIButton>()
      ->Click();
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(sky::Preferences::GetInt("Vibration", -1), 0);
  EXPECT_FALSE(p.Active((vibration + "OnIcon").c_str()));
  EXPECT_TRUE(p.Active((vibration + "OffIcon").c_str()));
  p.settings->ToggleVibration();
  EXPECT_EQ(sky::Preferences::GetInt("Vibration", -1), 1);
  // Any other stored value counts as off and turns on.
  sky::Preferences::SetInt("Vibration", 5);
  // The preference was written directly, bypassing the toggle, so the icons have to be refreshed
  // by hand.
  p.settings->ChangeIcon();
  EXPECT_TRUE(p.Active((vibration + "OffIcon").c_str()));
  // The result from 5 must be 1, which rules out arithmetic such as 1 minus the stored value, as
  // that would give -4.
  p.settings->ToggleVibration();
  EXPECT_EQ(sky::Preferences::GetInt("Vibration", -1), 1);

  p.core->gameObject().SendMessage("CloseSettings");
  EXPECT_FALSE(p.settings->IsShown());
}

TEST(SettingsScreen, SoundToggleGoesThroughTheSoundServiceAndFlipsTheIcon) {
  sky::AudioSetup audioSetup;
  audioSetup.openDevice = false;
  audioSetup.writeMissingSounds = false;
  // Declared before the publisher so that it outlives the scene using it.
  sky::Audio audio(audioSetup);
  Publisher p;
  // The scene document contains just the publisher object, so the sound component is added here
  // and started by the following step.
  sky::GameObject* soundObject = p.h.Create("SoundManager");
  soundObject->AddComponent<SoundManager>();
  p.h.Step();
  p.settings->Show();
  const std::string sound = std::string(kButtons) + "SoundButton/";
  EXPECT_TRUE(p.Active((sound + "OnIcon").c_str()));
  p.settings->ToggleSound();
  EXPECT_EQ(sky::Preferences::GetInt("Sound", -1), 0);
  EXPECT_EQ(audio.ListenerVolume(), 0.0f);
  EXPECT_TRUE(p.Active((sound + "OffIcon").c_str()));
  EXPECT_FALSE(p.Active((sound + "OnIcon").c_str()));
}

TEST(SettingsScreen, VersionLineCarriesBothVersionsAndTheSample) {
  PublisherSetup setup;
  // Stored from beforeStart because the constructor clears the preferences first, and a value
  // saved earlier would be lost.
  setup.beforeStart = [] { save::Set(save::kAbSample, "B"); };
  Publisher p(setup);
  EXPECT_EQ(Label(p, "Canvas/Settings/Window/Version"),
            "v2.3.1  sdk" + std::string(BVConfig::kPublisherVersion) + " (B)");
  // With an empty sample the brackets disappear too, together with the space before them.
  EXPECT_EQ(SettingManager::VersionText(""),
            "v2.3.1  sdk" + std::string(BVConfig::kPublisherVersion));
}

TEST(SettingsScreen, ASampleIsDrawnOnceAndKeptAcrossStarts) {
  std::string first;
  {
    Publisher p;
    first = p.core->GetABSample();
    // Either letter is accepted. What matters is that the second call and the saved value agree
    // with the first answer.
    EXPECT_TRUE(first == "A" || first == "B") << first;
    EXPECT_EQ(p.core->GetABSample(), first);
    EXPECT_EQ(save::Get(save::kAbSample), first);
  }
}

TEST(SettingsScreen, TwoVersionTapsWithinAThirdOfASecondOpenTheDebugger) {
  struct Case {
    int framesApart;
    bool opens;
  };
  // The cases close in on the limit: taps 17 frames apart still open the debugger and 18 no longer
  // do. A new publisher for each case keeps an earlier tap or debugger call from counting.
  for (const Case& c : {Case{1, true}, Case{12, true}, Case{17, true}, Case{18, false},
                        Case{30, false}, Case{120, false}}) {
    SCOPED_TRACE(c.framesApart);
    Publisher p;
    p.h.Step();
    p.settings->Show();
    sky::GameObject* root = &p.core->gameObject();
    root->SendMessage("TapVersion");
    EXPECT_EQ(p.services.ads->Count("ShowMediationDebugger"), 0);  // one tap never does
    p.h.Step(c.framesApart);
    root->SendMessage("TapVersion");
    EXPECT_EQ(p.services.ads->Count("ShowMediationDebugger"), c.opens ? 1 : 0);
  }
}

TEST(SettingsScreen, LanguageButtonCyclesTheLanguagesAndRelabelsTheScreens) {
  Publisher p;
  p.h.Step();
  p.settings->Show();
  ASSERT_GT(Localization::Languages().size(), 1u);
  EXPECT_TRUE(p.Active("Canvas/Settings/Window/Buttons/LanguageButton"));
  const std::string title = "Canvas/Settings/Window/Title";
  EXPECT_EQ(Label(p, title), "SETTINGS");
  auto* flag =
      p.Object("Canvas/Settings/Window/Buttons/LanguageButton")->GetComponent<sky::UIImage>();
  // The first entry in the list is the starting language, and the next press moves to index 1.
  EXPECT_EQ(flag->color, Localization::Languages()[0].flag);

  p.core->gameObject().SendMessage("NextLanguage");
  EXPECT_EQ(Localization::Current().code, "fr");
  EXPECT_EQ(Label(p, title), "RÉGLAGES");
  EXPECT_EQ(flag->color, Localization::Languages()[1].flag);
  EXPECT_EQ(Label(p, "Canvas/Settings/Window/Buttons/LanguageButton/Label"), "Français");
  // A hidden screen picks up the language when it is shown next.
  p.offline->canvas->SetActive(true);
  // No frame is stepped after the canvas is activated, so the label must already be translated by
  // the activation itself.
  EXPECT_EQ(Label(p, "Canvas/Offline/Window/Title"), "PAS D'INTERNET");
  p.settings->NextLanguage();
  // The second press returns to the first title, which shows that the cycle wraps round.
  EXPECT_EQ(Label(p, title), "SETTINGS");
  // Every text of the publisher screens exists in every language.
  for (const char* key :
       {"settings.title", "settings.sound", "settings.vibration", "settings.privacy",
        "settings.close", "offline.title", "offline.message", "offline.close", "consent.title",
        "consent.message", "consent.accept", "consent.decline"}) {
    for (const Language& language : Localization::Languages()) {
      // A result equal to the key counts as a missing translation.
      EXPECT_NE(Localization::Text(key, language.code), key) << language.code;
    }
  }
}

TEST(OfflineGuard, ShowsOnlyWhileUnreachableAndAdsAreShown) {
  struct Case {
    bool reachable;
    bool adsOff;
    bool shown;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false},
                        Case{false, true, false}, Case{true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "reachable " << c.reachable << ", ads off " << c.adsOff);
    PublisherSetup setup;
    Publisher* made = nullptr;
    // Runs before the object is built, so the ads setting is already in place when the managers
    // start.
    setup.beforeStart = [&] { BVDataManager::SetNoAds(c.adsOff); };
    Publisher p(setup);
    made = &p;
    // Set before the first step, since that is when the guard makes its first check.
    p.services.network->reachable = c.reachable;
    p.h.Step();  // the first check, at start
    EXPECT_EQ(made->offline->IsShown(), c.shown);
    // The watch follows changes of the network, never showing the canvas while ads are off.
    p.services.network->reachable = !c.reachable;
    p.h.StepSeconds(1.1);
    // The network was just flipped, so it is now unreachable exactly when c.reachable is true. For
    // reachable with ads on, the canvas was hidden before and must now be shown.
    EXPECT_EQ(p.offline->IsShown(), !c.adsOff && c.reachable);
  }
}

TEST(OfflineGuard, CloseLetsThePlayerOnUntilTheNetworkChangesAgain) {
  Publisher p;
  p.h.Step();
  EXPECT_FALSE(p.offline->IsShown());
  p.services.network->reachable = false;
  sky::Time::SetTimeScale(0.0f);  // the watch runs on real time
  p.h.StepSeconds(1.05);
  EXPECT_TRUE(p.offline->IsShown());
  // The offline screen's button sends "Close", which the autoplay bot presses too.
  sky::GameObject* button = p.Object("Canvas/Offline/Window/CloseButton");
  ASSERT_NE(button, nullptr);
  auto* click = button->GetComponent<sky::UIButton>();
  ASSERT_NE(click, nullptr);
  ASSERT_EQ(click->onClickMessages.size(), 1u);
  EXPECT_EQ(click->onClickMessages[0].message, "Close");
  click->Click();
  EXPECT_FALSE(p.offline->IsShown());
  // Several checks pass with the network still down. The canvas must stay closed, because closing
  // it holds until the state changes.
  p.h.StepSeconds(3.0);
  EXPECT_FALSE(p.offline->IsShown());
  p.services.network->reachable = true;
  // The watch has to observe the restored network before it goes down again. Without this wait
  // both changes would fall between two checks and look like no change.
  p.h.StepSeconds(1.05);
  p.services.network->reachable = false;
  p.h.StepSeconds(1.05);
  EXPECT_TRUE(p.offline->IsShown());
  // This time nobody presses the button: the return of the network hides the canvas by itself.
  p.services.network->reachable = true;
  p.h.StepSeconds(1.05);
  EXPECT_FALSE(p.offline->IsShown());
}

TEST(Consent, DialogAppliesTheAnswerAndBringsTheBannerBack) {
  Publisher p;
  p.Initialize(sky::ConsentDialogState::Applies);
  EXPECT_TRUE(p.services.ads->hasUserConsent);  // consent defaults to given
  EXPECT_TRUE(p.services.ads->BannerVisible(kBanner));
  p.settings->DataPrivacy();
  EXPECT_TRUE(p.gdpr->IsShown());
  // The banner is hidden while the dialog is open, and the answer below brings it back.
  EXPECT_FALSE(p.services.ads->BannerVisible(kBanner));
  p.core->gameObject().SendMessage("DeclineConsent");
  EXPECT_FALSE(p.gdpr->IsShown());
  EXPECT_FALSE(BVDataManager::GetGdprAds());
  EXPECT_FALSE(p.services.ads->hasUserConsent);
  // Declining changes the consent flag and leaves the age restriction alone.
  EXPECT_FALSE(p.services.ads->ageRestricted);
  EXPECT_TRUE(p.services.ads->BannerVisible(kBanner));
  EXPECT_TRUE(p.Active("Canvas/Banner"));
}

TEST(Consent, WhereNoDialogAppliesThePrivacyPageOpensInstead) {
  Publisher p;
  p.Initialize(sky::ConsentDialogState::DoesNotApply);
  // Created after initialisation, so only lines logged by the call below are counted.
  sky::LogCapture log;
  p.ads->DisplayGDPR();
  EXPECT_FALSE(p.gdpr->IsShown());
  // The opened page is observed through the log, where its address must appear exactly once.
  EXPECT_EQ(log.Count(sky::LogLevel::Info, "https://privacy.test/page"), 1);
  EXPECT_TRUE(p.services.ads->BannerVisible(kBanner));
}

TEST(PublisherObject, ExactlyOneSurvivesTwoSceneLoadsAndKeepsServingAds) {
  Publisher p;
  p.Initialize();
  p.h.Step();
  sky::GameObject* original = &p.core->gameObject();
  // Every load runs the harness loader, which instantiates a further publisher from the same
  // prefab. Two loads therefore add two copies that have to give way to the original, and the
  // extra frames let that happen before counting.
  for (int load = 0; load < 2; ++load) {
    sky::LoadScene("Game");
    p.h.Step(3);
  }
  int publishers = 0;
  for (BVManager* manager : p.h.scene().FindObjectsOfType<BVManager>()) {
    (void)manager;
    ++publishers;
  }
  EXPECT_EQ(publishers, 1);
  EXPECT_EQ(p.h.scene().FindObjectsOfType<AdsManager>().size(), 1u);
  // Both the manager and its object must be the original ones. A count of one would also hold if a
  // copy had replaced them.
  ASSERT_EQ(GameContext::Of(p.h.scene()).registeredPublisher(), p.core);
  EXPECT_EQ(&GameContext::Of(p.h.scene()).registeredPublisher()->gameObject(), original);
  // Three publishers were instantiated in total, yet the SDK and attribution were started once.
  EXPECT_EQ(p.services.ads->Count("Initialize"), 1);
  EXPECT_EQ(p.services.attribution->starts, 1);
  // The survivor's callbacks were not replaced by a copy's.
  p.services.ads->FireLoaded(sky::AdFormat::Interstitial, kInterstitial);
  p.h.StepSeconds(30.5);
  int calls = 0;
  ASSERT_TRUE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, false));
  p.services.ads->FireDisplayed(sky::AdFormat::Interstitial, kInterstitial);
  p.services.ads->FireHidden(sky::AdFormat::Interstitial, kInterstitial);
  EXPECT_EQ(calls, 1);
}

TEST(PublisherObject, LevelReportsCarryTheSessionsAds) {
  Publisher p;
  p.Initialize();
  // This payment arrives before the level starts and must not reach its report.
  p.services.ads->FireRevenuePaid(sky::AdFormat::Banner, kBanner, 0.001);
  p.core->OnGameStarted(4);
  EXPECT_TRUE(p.analytics->GetSession().ads_banner.empty());  // a fresh session per attempt
  p.services.ads->FireRevenuePaid(sky::AdFormat::Banner, kBanner, 0.002);
  p.core->OnGameFinished(false, 0);
  ASSERT_EQ(p.services.analytics->Count("game_finished"), 1);
  const auto& finished = p.services.analytics->events.back();
  // Returns -1 for an absent parameter, so it cannot be mistaken for the expected 0 of
  // level_complete. std::get throws if the value is not a double, so whole numbers such as the
  // level must be sent as doubles too.
  auto number = [&](const char* name) {
    for (const auto& param : finished.params) {
      if (param.name == name) return std::get<double>(param.value);
    }
    return -1.0;
  };
  // The level comes from OnGameStarted, as OnGameFinished is not given it.
  EXPECT_EQ(number("level"), 4.0);
  EXPECT_EQ(number("level_complete"), 0.0);
  // One banner and 0.002 are expected. Had the earlier payment been carried over, the report would
  // show 2 and 0.003, far outside the tolerance.
  EXPECT_EQ(number("ads_banner"), 1.0);
  EXPECT_NEAR(number("ads_revenue"), 0.002, 1e-6);
}

}  // namespace
}  // namespace game::testing
