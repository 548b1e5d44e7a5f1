/*
 * Drives the simulated desktop ad SDK through time by calling Tick and checks the events and
 * screen state it produces. A full-screen ad goes from load through a delay to ready, then is
 * shown with a countdown and closed by a tap, while banners load, pay and refresh by themselves.
 * Fill probabilities of 0 and 1 make the outcome of a load certain. Tests that need other timings
 * build their own SDK instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdEventRecorder.h"
#include "engine/services/DesktopAdSdk.h"

namespace sky {
namespace {

using Events = std::vector<std::string>;

class DesktopAds : public ::testing::Test {
 protected:
  // Gives the test an initialised SDK with a recorder attached before initialisation, so no event
  // is missed. A second call replaces both objects; the old SDK goes first, while the recorder its
  // handlers point to still exists.
  void Start(float fill) {
    DesktopAdSetup setup;
    setup.fillProbability = fill;
    setup.countryCode = "FR";
    setup.minRevenue = 0.0001;
    setup.maxRevenue = 0.01;
    sdk_ = std::make_unique<DesktopAdSdk>(setup);
    recorder_ = std::make_unique<test::AdEventRecorder>(*sdk_);
    sdk_->Initialize([this](const AdSdkConfiguration& c) { configuration_ = c; });
    Advance(0.5f);
    ASSERT_TRUE(sdk_->IsInitialized());
  }
  // Real time passes in frame-sized steps, the way the engine ticks it.
  void Advance(float seconds) {
    // The bound is lowered slightly so that rounding in the sum of 0.1 steps cannot add a tick:
    // 0.5 seconds gives five ticks, not six.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) sdk_->Tick(0.1f);
  }
  // Aims just inside the corner of the button, at the place the screen view reports at this
  // moment.
  void TapClose() { sdk_->Tap(sdk_->Screen().closeButton.min + glm::vec2(5)); }

  std::unique_ptr<DesktopAdSdk> sdk_;
  std::unique_ptr<test::AdEventRecorder> recorder_;
  AdSdkConfiguration configuration_;
};

TEST_F(DesktopAds, InitialisesLaterWithConfiguredCountryAndConsentState) {
  DesktopAdSetup setup;
  // The first tick of 0.2 s falls short of this delay; the second brings the total to 0.4 s and
  // completes it.
  setup.initSeconds = 0.3f;
  setup.countryCode = "FR";
  DesktopAdSdk sdk(setup);
  bool done = false;
  sdk.Initialize([&](const AdSdkConfiguration& c) {
    done = true;
    EXPECT_EQ(c.countryCode, "FR");
    EXPECT_EQ(c.consentDialogState, ConsentDialogState::DoesNotApply);
  });
  EXPECT_FALSE(done);
  sdk.Tick(0.2f);
  EXPECT_FALSE(done);
  sdk.Tick(0.2f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(DesktopAds, CountryFollowsTheLocaleWhenNotConfigured) {
  const char* saved = std::getenv("LANG");
  // Copied because the setenv calls below may invalidate the pointer from getenv. The pointer is
  // afterwards only tested for null, to tell an unset variable from an empty one.
  const std::string restore = saved ? saved : "";
  // The country is the part after the underscore, up to a dot and in upper case. With no such
  // part, an empty one or one that is no two-letter code, the result falls back to US.
  for (auto [lang, country] : {std::pair{"fr_FR.UTF-8", "FR"},
                               {"pt_br", "BR"},
                               {"C", "US"},
                               {"en_", "US"},
                               {"xx_1", "US"}}) {
    setenv("LANG", lang, 1);
    // The configuration is readable without initialising, and a new SDK for each entry makes it
    // look at the changed locale.
    EXPECT_EQ(DesktopAdSdk().Configuration().countryCode, country) << lang;
  }
  saved ? setenv("LANG", restore.c_str(), 1) : unsetenv("LANG");
}

TEST_F(DesktopAds, NoFillGivesLoadFailedAfterTheLoadingDelay) {
  Start(0.0f);
  sdk_->LoadInterstitial("inter");
  sdk_->LoadRewarded("video");
  // The two advances bracket the one-second loading delay: nothing at 0.9 s, both results by 1.1
  // s.
  Advance(0.9f);
  EXPECT_TRUE(recorder_->events.empty());
  Advance(0.2f);
  EXPECT_EQ(recorder_->Take(),
            (Events{"INTER load failed inter 204", "REWARDED load failed video 204"}));
  EXPECT_FALSE(sdk_->IsInterstitialReady("inter"));
  // With no ad ready the failure is reported within the call itself, without a tick, and no screen
  // opens.
  sdk_->ShowInterstitial("inter");
  EXPECT_EQ(recorder_->Take(), Events{"INTER display failed inter -24"});
  EXPECT_FALSE(sdk_->Screen().shown);
}

TEST_F(DesktopAds, FullFillLoadsThenShowsPaysAndHidesAfterTheCountdown) {
  Start(1.0f);
  sdk_->LoadInterstitial("inter");
  Advance(1.1f);
  EXPECT_EQ(recorder_->Take(), Events{"INTER loaded inter"});
  ASSERT_TRUE(sdk_->IsInterstitialReady("inter"));

  sdk_->ShowInterstitial("inter", "game_over");
  // Both events arrive during the show call, so no time has to pass before they are read.
  EXPECT_EQ(recorder_->Take(), (Events{"INTER displayed inter", "INTER revenue inter"}));
  ASSERT_EQ(recorder_->paid.size(), 1u);
  const AdInfo& paid = recorder_->paid[0];
  // The amount lies somewhere between the two limits set in Start, so only the range can be
  // checked.
  EXPECT_GE(paid.revenue, 0.0001);
  EXPECT_LE(paid.revenue, 0.01);
  EXPECT_EQ(paid.placement, "game_over");
  EXPECT_EQ(paid.adUnitId, "inter");
  EXPECT_FALSE(paid.networkName.empty());
  // Showing uses up the loaded ad, and another needs a new load.
  EXPECT_FALSE(sdk_->IsInterstitialReady("inter"));

  AdScreenView view = sdk_->Screen();
  EXPECT_TRUE(view.shown);
  EXPECT_EQ(view.secondsLeft, 5);
  EXPECT_FALSE(view.closeEnabled);
  TapClose();  // not yet: the close button appears when the countdown ends
  Advance(2.0f);
  EXPECT_EQ(sdk_->Screen().secondsLeft, 3);
  EXPECT_TRUE(recorder_->events.empty());
  // Brings the time on screen to 5.1 s, just past the five-second countdown.
  Advance(3.1f);
  view = sdk_->Screen();
  EXPECT_EQ(view.secondsLeft, 0);
  ASSERT_TRUE(view.closeEnabled);
  TapClose();
  EXPECT_EQ(recorder_->Take(), Events{"INTER hidden inter"});
  EXPECT_FALSE(sdk_->Screen().shown);

  sdk_->LoadInterstitial("inter");  // the next one loads as usual
  Advance(1.1f);
  EXPECT_TRUE(sdk_->IsInterstitialReady("inter"));
}

TEST_F(DesktopAds, RewardComesOnlyAfterTheCountdown) {
  struct Case {
    const char* what;
    // Seconds the video plays before it is closed; 9 falls short of the rewarded countdown and
    // 15.5 goes beyond it.
    float watched;
    Events expected;
  };
  const Case cases[] = {
      {"closed early", 9.0f, {"REWARDED displayed v", "REWARDED revenue v", "REWARDED hidden v"}},
      {"watched through",
       15.5f,
       {"REWARDED displayed v", "REWARDED revenue v", "REWARDED reward v coins 1",
        "REWARDED hidden v"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a new SDK and recorder, so no ad or event is carried over.
    Start(1.0f);
    sdk_->LoadRewarded("v");
    Advance(1.1f);
    // Drops the "loaded" line, which the expected lists leave out.
    recorder_->Take();
    sdk_->ShowRewarded("v");
    EXPECT_TRUE(sdk_->Screen().closeEnabled);  // a rewarded video can always be abandoned
    Advance(c.watched);
    TapClose();
    EXPECT_EQ(recorder_->Take(), c.expected);
  }
}

TEST_F(DesktopAds, ShownAdTakesEveryTouchAndCountsClicksOnItsBody) {
  Start(1.0f);
  EXPECT_FALSE(sdk_->Tap({500, 900}));  // nothing on screen: the touch is the game's
  sdk_->LoadInterstitial("inter");
  Advance(1.1f);
  sdk_->ShowInterstitial("inter");
  recorder_->Take();
  const AdScreenView view = sdk_->Screen();
  // The return value tells the caller whether the ad took the touch. This one hits the centre of
  // the body, so it also counts as a click.
  EXPECT_TRUE(sdk_->Tap(view.body.min + view.body.size * 0.5f));
  EXPECT_TRUE(sdk_->Tap({5, 5}));  // outside the card: swallowed, not a click
  EXPECT_EQ(recorder_->Take(), Events{"INTER clicked inter"});
}

TEST_F(DesktopAds, RefusesWhatAPhoneSdkRefuses) {
  // Never initialised, so the load is refused at once, without a tick.
  DesktopAdSdk cold;
  test::AdEventRecorder coldEvents(cold);
  cold.LoadInterstitial("inter");
  EXPECT_EQ(coldEvents.Take(), Events{"INTER load failed inter -1"});

  Start(1.0f);
  sdk_->LoadInterstitial("inter");
  sdk_->LoadRewarded("v");
  Advance(1.1f);
  sdk_->ShowInterstitial("inter");
  recorder_->Take();
  sdk_->ShowRewarded("v");  // one full-screen ad at a time
  EXPECT_EQ(recorder_->Take(), Events{"REWARDED display failed v -23"});
  // The refused show does not use up the video; it can still be shown later.
  EXPECT_TRUE(sdk_->IsRewardedReady("v"));
  sdk_->LoadInterstitial("inter");  // ignored while it is on screen
  Advance(1.1f);
  EXPECT_TRUE(recorder_->events.empty());
}

TEST_F(DesktopAds, BannerLoadsAfterInitPaysWhileShownAndRefreshes) {
  DesktopAdSetup setup;
  setup.fillProbability = 1.0f;
  setup.bannerRefreshSeconds = 30.0f;
  DesktopAdSdk sdk(setup);
  test::AdEventRecorder recorder(sdk);
  // Created before initialisation, so its load has to wait until that is done. The height is
  // already known at this point.
  sdk.CreateBanner("b", BannerPosition::BottomCenter);
  sdk.SetBannerPlacement("b", "MY_BANNER_PLACEMENT");
  EXPECT_EQ(sdk.BannerHeight(), 150.0f);
  sdk.Initialize({});
  // These 1.4 s cover both the initialisation delay and the one-second load.
  for (int i = 0; i < 14; ++i) sdk.Tick(0.1f);
  EXPECT_EQ(recorder.Take(), Events{"BANNER loaded b"});
  EXPECT_FALSE(sdk.Banner().shown);  // loaded but hidden: nothing drawn, nothing paid

  sdk.ShowBanner("b");
  // The ad was loaded while hidden, so its revenue falls due at the moment it becomes visible.
  EXPECT_EQ(recorder.Take(), Events{"BANNER revenue b"});
  EXPECT_EQ(recorder.paid.back().placement, "MY_BANNER_PLACEMENT");
  const BannerView view = sdk.Banner();
  ASSERT_TRUE(view.shown);
  // y grows downwards: the lower edge of the banner touches the bottom of a 1920-high screen.
  EXPECT_EQ(view.rect.min.y + view.rect.size.y, 1920.0f);
  EXPECT_TRUE(sdk.Tap(view.rect.min + glm::vec2(10)));
  EXPECT_EQ(recorder.Take(), Events{"BANNER clicked b"});

  // 30.1 s, just past one refresh period. As the banner is visible, the new ad pays as soon as it
  // loads.
  for (int i = 0; i < 301; ++i) sdk.Tick(0.1f);
  EXPECT_EQ(recorder.Take(), (Events{"BANNER loaded b", "BANNER revenue b"}));
  sdk.HideBanner("b");
  // The same span passes again, but a hidden banner neither refreshes nor pays, and a tap where it
  // used to be goes to the game.
  for (int i = 0; i < 301; ++i) sdk.Tick(0.1f);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(sdk.Tap(view.rect.min + glm::vec2(10)));
}

TEST_F(DesktopAds, BannerWithoutFillRetriesOnItsOwn) {
  DesktopAdSetup setup;
  setup.initSeconds = 0;
  setup.fillProbability = 0.0f;
  setup.bannerRetrySeconds = 10.0f;
  DesktopAdSdk sdk(setup);
  test::AdEventRecorder recorder(sdk);
  sdk.Initialize({});
  // Ticked before the banner is created, so that its load and retry times count from zero.
  sdk.Tick(0.1f);
  sdk.CreateBanner("b", BannerPosition::BottomCenter);
  for (int i = 0; i < 105; ++i) sdk.Tick(0.1f);  // fails after 1 s, retries at 11 s
  EXPECT_EQ(recorder.Take(), Events{"BANNER load failed b 204"});
  // Reaches 12 s, where the retry begun at 11 s ends its one-second load.
  for (int i = 0; i < 15; ++i) sdk.Tick(0.1f);
  EXPECT_EQ(recorder.Take(), Events{"BANNER load failed b 204"});
}

// Loads need the network like a phone SDK's: offline they fail with the SDK's no-network code,
// and a shown banner serves nothing until the network is back.
TEST_F(DesktopAds, OfflineLoadsFailAndTheBannerServesNothingUntilTheNetworkIsBack) {
  bool online = false;
  DesktopAdSetup setup;
  setup.initSeconds = 0;
  setup.fillProbability = 1.0f;
  setup.bannerRetrySeconds = 10.0f;
  setup.bannerRefreshSeconds = 30.0f;
  // Captures the flag by reference, so changing it mid-test changes what the SDK sees.
  setup.reachable = [&online] { return online; };
  DesktopAdSdk sdk(setup);
  test::AdEventRecorder recorder(sdk);
  sdk.Initialize({});
  sdk.Tick(0.1f);
  sdk.LoadInterstitial("i");
  sdk.CreateBanner("b", BannerPosition::BottomCenter);
  sdk.ShowBanner("b");
  for (int i = 0; i < 15; ++i) sdk.Tick(0.1f);
  EXPECT_EQ(recorder.Take(), (Events{"INTER load failed i -1009", "BANNER load failed b -1009"}));
  EXPECT_FALSE(sdk.IsInterstitialReady("i"));

  online = true;
  // The interstitial has to be requested again after its failure, while the banner recovers
  // through its own retry and therefore comes later in the list.
  sdk.LoadInterstitial("i");
  for (int i = 0; i < 120; ++i) sdk.Tick(0.1f);  // the banner retries at 11 s, loaded at 12
  EXPECT_EQ(recorder.Take(), (Events{"INTER loaded i", "BANNER loaded b", "BANNER revenue b"}));

  online = false;
  // Unlike a first load, the refresh that falls due here reports no failure, so the recorder stays
  // empty.
  for (int i = 0; i < 301; ++i) sdk.Tick(0.1f);  // a refresh falls due while offline
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_TRUE(sdk.Banner().shown);  // what it had stays up
}

}  // namespace
}  // namespace sky
