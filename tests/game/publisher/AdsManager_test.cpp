// Interstitial pacing and freezing, the callback guarantees, rewarded answers, load retries,
// the banner while ads are off, and the revenue partner's report.

#include <gtest/gtest.h>

#include "PublisherWorld.h"
#include "engine/core/Log.h"
#include "game/core/SaveKeys.h"

namespace game::testing {
namespace {

using sky::AdFormat;

// The pacing interval is 30 seconds counted in real time, so a frozen or slowed game must not
// stretch it. The cases lie half a second on either side of it at different time scales.
TEST(AdsInterstitial, WaitsAFullIntervalOfRealTimeAfterStartUpButTheCallbackRunsAtOnce) {
  struct Case {
    float timeScale;
    double seconds;  // real time stepped after start-up
    bool plays;
  };
  const Case cases[] = {
      {1.0f, 10.0, false}, {0.0f, 29.5, false}, {1.0f, 29.5, false},
      {0.0f, 30.5, true},  {1.0f, 30.5, true},  {0.25f, 30.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", " << c.seconds << " s");
    Publisher p;
    p.Initialize();
    // An ad is ready in all cases, which leaves the pacing as the only ground for a refusal.
    p.services.ads->FireLoaded(AdFormat::Interstitial, kInterstitial);
    sky::Time::SetTimeScale(c.timeScale);
    p.h.StepSeconds(c.seconds);
    int calls = 0;
    // The negative delay asks for no overlay, and the last argument says that the request is not
    // forced.
    const bool plays = p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, false);
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(calls, c.plays ? 0 : 1);  // when none plays, before the return
    EXPECT_EQ(p.services.ads->Count("ShowInterstitial"), c.plays ? 1 : 0);
  }
}

// A forced request may skip the 30-second wait but cannot play what has not been loaded. The first
// call is therefore refused and runs its callback, and the second plays straight after start-up.
TEST(AdsInterstitial, ForcedRequestSkipsThePacingButNotTheReadyCheck) {
  Publisher p;
  p.Initialize();
  int calls = 0;
  EXPECT_FALSE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, true));
  EXPECT_EQ(calls, 1);
  p.services.ads->FireLoaded(AdFormat::Interstitial, kInterstitial);
  EXPECT_TRUE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, true));
  // Still 1, because the second callback waits for its ad to close.
  EXPECT_EQ(calls, 1);
}

// Follows one ad through its whole life. Showing asks the SDK to play, the displayed event freezes
// the game, and the hidden event restores the time scale, runs the callback, loads the next ad and
// restarts the pacing.
TEST(AdsInterstitial, PlaysAtOnceWithoutOverlayAndFreezesTheGameUntilClosed) {
  Publisher p;
  p.ReadyForInterstitial();
  // A value other than the usual 1, so restoring the earlier scale can be told from simply setting
  // it back to normal.
  sky::Time::SetTimeScale(0.5f);
  int calls = 0;
  ASSERT_TRUE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, false));
  EXPECT_FALSE(p.Active("Canvas/Interstitial"));
  EXPECT_EQ(p.services.ads->Count("ShowInterstitial", kInterstitial), 1);
  const int loadsBefore = p.services.ads->Count("LoadInterstitial");

  p.services.ads->FireDisplayed(AdFormat::Interstitial, kInterstitial);
  EXPECT_TRUE(p.ads->InterstitialVisible());
  EXPECT_TRUE(p.ads->IsInterstitialOrRewardedVisible());
  // Three seconds of stepping show that the freeze lasts and that the callback does not run on a
  // timer.
  p.h.StepSeconds(3.0);
  EXPECT_EQ(sky::Time::timeScale(), 0.0f);
  EXPECT_EQ(calls, 0);

  p.services.ads->FireHidden(AdFormat::Interstitial, kInterstitial);
  EXPECT_EQ(sky::Time::timeScale(), 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(p.ads->InterstitialVisible());
  EXPECT_EQ(p.services.ads->Count("LoadInterstitial"), loadsBefore + 1);
  // The wait begins again when the ad closes, so the full 30 seconds are left at this point.
  EXPECT_NEAR(p.ads->delayInterstitial(), 30.0f, 0.01f);
  EXPECT_EQ(BVDataManager::GetInterstitialsNb(), 1);
  EXPECT_EQ(p.services.analytics->Count("ad_interstitial_show"), 1);

  // A stray second close neither runs the continuation again nor touches the time scale.
  sky::Time::SetTimeScale(1.0f);
  p.services.ads->FireHidden(AdFormat::Interstitial, kInterstitial);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

// A positive delay puts the overlay up and holds the SDK call back. At 0.4 seconds nothing has
// been played, and at 0.6 the delay of 0.5 is over.
TEST(AdsInterstitial, PositiveDelayShowsTheOverlayFirstAndPlaysAfterItInGameTime) {
  Publisher p;
  p.ReadyForInterstitial();
  // An empty callback is allowed, and closing the ad later has to cope with it.
  ASSERT_TRUE(p.ads->ShowInterstitial({}, 0.5f, false));
  EXPECT_TRUE(p.Active("Canvas/Interstitial"));
  p.h.StepSeconds(0.4);
  EXPECT_EQ(p.services.ads->Count("ShowInterstitial"), 0);
  p.h.StepSeconds(0.2);
  EXPECT_EQ(p.services.ads->Count("ShowInterstitial"), 1);
  p.services.ads->FireDisplayed(AdFormat::Interstitial, kInterstitial);
  p.services.ads->FireHidden(AdFormat::Interstitial, kInterstitial);
  EXPECT_FALSE(p.Active("Canvas/Interstitial"));
}

// A caller continues the game from its callback, so a refusal must still run it, once, or the game
// would hang there. The four cases switch off one requirement after another.
TEST(AdsInterstitial, CallbackRunsOnceWhenNoAdCanComeWhateverTheReason) {
  struct Case {
    const char* why;
    bool keys;
    bool initialise;
    bool loaded;
    bool adsOff;
  };
  const Case cases[] = {
      {"no ad-unit keys", false, false, false, false},
      {"SDK never reported back", true, false, false, false},
      {"nothing loaded", true, true, false, false},
      {"player bought ads off", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PublisherSetup setup;
    // Blanks the interstitial, rewarded and banner keys together, and does so before the publisher
    // is built from the setup.
    if (!c.keys)
      setup.config.AndroidInterstitial = setup.config.AndroidRewarded = setup.config.AndroidBanner =
          "";
    Publisher p(setup);
    if (c.initialise) p.Initialize();
    if (c.loaded) p.services.ads->FireLoaded(AdFormat::Interstitial, kInterstitial);
    BVDataManager::SetNoAds(c.adsOff);
    // Waits out the 30-second pacing, so the refusal comes from the reason named in the case.
    p.h.StepSeconds(31.0);
    int calls = 0;
    EXPECT_FALSE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.services.ads->Count("ShowInterstitial"), 0);
    int answers = 0;
    // Starts as true, so the false checked below must have been delivered by the answer.
    bool earned = true;
    if (c.adsOff) continue;  // rewarded videos still play then (below)
    EXPECT_FALSE(p.ads->ShowRewarded([&](bool e) {
      ++answers;
      earned = e;
    }));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(earned);
  }
}

// A second ad shown before the first one closed: the game stays frozen until both are gone, then
// gets the time scale it had before the first.
TEST(AdsInterstitial, OverlappingAdsRestoreTheTimeScaleOnceBothAreClosed) {
  // Both closing orders are run, because the thaw must depend on no ad being left and not on which
  // kind closes last.
  for (const bool interstitialClosesFirst : {true, false}) {
    SCOPED_TRACE(interstitialClosesFirst ? "interstitial closes first" : "rewarded closes first");
    Publisher p;
    p.ReadyForInterstitial();
    p.services.ads->FireLoaded(AdFormat::Rewarded, kRewarded);
    sky::Time::SetTimeScale(0.5f);
    ASSERT_TRUE(p.ads->ShowInterstitial({}, -1.0f, false));
    p.services.ads->FireDisplayed(AdFormat::Interstitial, kInterstitial);
    ASSERT_TRUE(p.ads->ShowRewarded([](bool) {}));
    // The scale is already 0 when this second ad appears. If that 0 were saved as the value to
    // restore, the game would stay frozen after both had closed instead of going back to 0.5.
    p.services.ads->FireDisplayed(AdFormat::Rewarded, kRewarded);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(p.ads->InterstitialVisible() && p.ads->RewardedVisible());
    const auto first = interstitialClosesFirst ? AdFormat::Interstitial : AdFormat::Rewarded;
    const auto second = interstitialClosesFirst ? AdFormat::Rewarded : AdFormat::Interstitial;
    p.services.ads->FireHidden(first, first == AdFormat::Rewarded ? kRewarded : kInterstitial);
    // One ad is still up, so this close must not restart the game.
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_EQ(p.ads->InterstitialVisible(), !interstitialClosesFirst) << "the other stays up";
    EXPECT_EQ(p.ads->RewardedVisible(), interstitialClosesFirst);
    p.services.ads->FireHidden(second, second == AdFormat::Rewarded ? kRewarded : kInterstitial);
    EXPECT_EQ(sky::Time::timeScale(), 0.5f);
    EXPECT_FALSE(p.ads->IsInterstitialOrRewardedVisible());
  }
}

// A display failure stands in for the close: it has to run the callback and load again itself,
// because no displayed event came before it. The time scale was not changed and stays at 0.75.
TEST(AdsInterstitial, FailedDisplayStillRunsTheCallerOnceAndReloadsAtOnce) {
  Publisher p;
  p.ReadyForInterstitial();
  sky::Time::SetTimeScale(0.75f);
  int calls = 0;
  // A delay of exactly 0 counts as no delay, like a negative one, since only a positive one brings
  // up the overlay.
  ASSERT_TRUE(p.ads->ShowInterstitial([&] { ++calls; }, 0.0f, false));
  const int loads = p.services.ads->Count("LoadInterstitial");
  p.services.ads->FireDisplayFailed(AdFormat::Interstitial, kInterstitial);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.services.ads->Count("LoadInterstitial"), loads + 1);
  EXPECT_EQ(sky::Time::timeScale(), 0.75f);
  EXPECT_FALSE(p.Active("Canvas/Interstitial"));
  // A later interstitial's close does not run the old continuation a second time.
  p.services.ads->FireLoaded(AdFormat::Interstitial, kInterstitial);
  // Shown with an empty callback, so a rise in the count could only come from the failed ad's
  // continuation being kept.
  ASSERT_TRUE(p.ads->ShowInterstitial({}, -1.0f, false));
  p.services.ads->FireDisplayed(AdFormat::Interstitial, kInterstitial);
  p.services.ads->FireHidden(AdFormat::Interstitial, kInterstitial);
  EXPECT_EQ(calls, 1);
}

// The reward event is only remembered, and the answer is given when the video closes or fails to
// display. The three endings cover a reward, an early close and a failure.
TEST(AdsRewarded, AnswersExactlyOnceTrueOnlyAfterTheReward) {
  enum class End { RewardThenClose, CloseEarly, DisplayFails };
  struct Case {
    End end;
    bool earned;
  };
  for (const Case& c : {Case{End::RewardThenClose, true}, Case{End::CloseEarly, false},
                        Case{End::DisplayFails, false}}) {
    SCOPED_TRACE(static_cast<int>(c.end));
    Publisher p;
    p.ReadyForInterstitial();
    p.services.ads->FireLoaded(AdFormat::Rewarded, kRewarded);
    ASSERT_TRUE(p.ads->IsRewardBasedVideo());
    sky::Time::SetTimeScale(0.5f);
    // Compared at the end, because a rewarded video must not restart the interstitial wait as an
    // interstitial's close does.
    const float delayBefore = p.ads->delayInterstitial();
    int answers = 0;
    // Starts as the opposite of the expected answer, so an answer that never arrives cannot look
    // right.
    bool earned = !c.earned;
    ASSERT_TRUE(p.ads->ShowRewarded([&](bool e) {
      ++answers;
      earned = e;
    }));
    const int loads = p.services.ads->Count("LoadRewarded");
    if (c.end == End::DisplayFails) {
      p.services.ads->FireDisplayFailed(AdFormat::Rewarded, kRewarded);
    } else {
      p.services.ads->FireDisplayed(AdFormat::Rewarded, kRewarded);
      EXPECT_TRUE(p.ads->RewardedVisible());
      EXPECT_EQ(sky::Time::timeScale(), 0.0f);
      if (c.end == End::RewardThenClose) p.services.ads->FireRewardReceived(kRewarded);
      // Even after the reward there is no answer yet. The caller would otherwise go on while the
      // video still covers a frozen game.
      EXPECT_EQ(answers, 0);
      p.services.ads->FireHidden(AdFormat::Rewarded, kRewarded);
      // Counted for a video that was displayed and closed. The failed display does not pass
      // through here.
      EXPECT_EQ(BVDataManager::GetRewardedsNb(), 1);
    }
    p.services.ads->FireHidden(AdFormat::Rewarded, kRewarded);  // a stray second close
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(earned, c.earned);
    EXPECT_FALSE(p.ads->RewardedVisible());
    EXPECT_EQ(sky::Time::timeScale(), 0.5f);
    // At least one more load, not exactly one, so it does not matter whether the stray close asks
    // for another.
    EXPECT_GE(p.services.ads->Count("LoadRewarded"), loads + 1);
    // A rewarded video leaves the interstitial pacing alone.
    EXPECT_EQ(p.ads->delayInterstitial(), delayBefore);
  }
}

// A failed load is tried again after two seconds of real time. The time scale is 0 throughout, so
// a timer running on game time would never fire.
TEST(AdsLoading, FailedLoadsRetryAfterTwoRealSecondsEvenWhileFrozen) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(static_cast<int>(format));
    const bool inter = format == AdFormat::Interstitial;
    const char* unit = inter ? kInterstitial : kRewarded;
    const char* op = inter ? "LoadInterstitial" : "LoadRewarded";
    Publisher p;
    p.Initialize();
    EXPECT_EQ(p.services.ads->Count(op, unit), 1);
    sky::Time::SetTimeScale(0.0f);
    p.services.ads->FireLoadFailed(format, unit);
    // At 1.9 seconds there is still just the load from start-up, and at 2.1 the retry has been
    // made.
    p.h.StepSeconds(1.9);
    EXPECT_EQ(p.services.ads->Count(op, unit), 1);
    p.h.StepSeconds(0.2);
    EXPECT_EQ(p.services.ads->Count(op, unit), 2);
    // The retry itself is not reported as failed, so no further load may follow however long the
    // wait.
    p.h.StepSeconds(5.0);
    EXPECT_EQ(p.services.ads->Count(op, unit), 2);  // one retry per failure
  }
}

// The banner exists in two places, the SDK's own view and the canvas object behind it, and both
// have to change together. With ads off, a request to show it is refused for both.
TEST(AdsBanner, ShowsOnStartAndFollowsRequestsOnlyWhileAdsAreShown) {
  Publisher p;
  p.Initialize();
  EXPECT_EQ(p.services.ads->Count("CreateBanner", kBanner), 1);
  EXPECT_TRUE(p.services.ads->BannerVisible(kBanner));
  EXPECT_TRUE(p.Active("Canvas/Banner"));
  p.ads->HideBanner(true);
  EXPECT_FALSE(p.services.ads->BannerVisible(kBanner));
  EXPECT_FALSE(p.Active("Canvas/Banner"));

  BVDataManager::SetNoAds(true);
  EXPECT_FALSE(p.ads->IsAdsShow());
  // False asks for the banner to be shown, which has no effect once ads are off.
  p.ads->HideBanner(false);
  EXPECT_FALSE(p.services.ads->BannerVisible(kBanner));
  EXPECT_FALSE(p.Active("Canvas/Banner"));
  // Interstitials only run the callback; rewarded videos still play.
  p.services.ads->FireLoaded(AdFormat::Interstitial, kInterstitial);
  p.services.ads->FireLoaded(AdFormat::Rewarded, kRewarded);
  // Longer than the 30-second pacing, so the interstitial below is refused because ads are off and
  // not because it comes too early.
  p.h.StepSeconds(31.0);
  int calls = 0;
  EXPECT_FALSE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, false));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(p.ads->ShowRewarded([](bool) {}));
}

TEST(AdsBanner, WithoutABannerKeyEveryRequestWarnsNotInit) {
  PublisherSetup setup;
  setup.config.AndroidBanner = "";
  Publisher p(setup);
  p.Initialize();
  // Capturing begins after start-up, so the single warning counted below belongs to the request
  // itself.
  sky::LogCapture log;
  p.ads->HideBanner(false);
  EXPECT_EQ(log.Count(sky::LogLevel::Warning, "[Ads] not init"), 1);
  EXPECT_EQ(p.services.ads->Count("ShowBanner"), 0);
}

// Amounts too small to report are added up under a key made of format, network and country, here
// INTER, TestNetwork and US. Once the sum is large enough it goes out as one event and the key is
// removed.
TEST(AdsRevenue, SmallAmountsWaitUnderTheirKeyUntilWorthOneEvent) {
  PublisherSetup setup;
  // Written before the start, so the manager finds 0.00004 left over from an earlier session when
  // it loads the map.
  setup.beforeStart = [] { save::Set(save::kKestrelRevenue, R"({"INTERTestNetworkUS":0.00004})"); };
  Publisher p(setup);
  p.Initialize();
  // Added to the stored 0.00004 this gives 0.00011, enough for one event. That sum is the value
  // checked below, not the 0.00007 of this impression.
  p.services.ads->FireRevenuePaid(AdFormat::Interstitial, kInterstitial, 0.00007);
  ASSERT_EQ(p.services.analytics->Count("custom_ad_impression_KL"), 1);
  // A reference into the event list, to be used before the next revenue call, which could add an
  // event and move the list's contents.
  const auto& event = p.services.analytics->events.back();
  ASSERT_EQ(event.params.size(), 6u);
  const char* names[] = {"ad_platform", "ad_source", "ad_unit_name",
                         "ad_format",   "value",     "currency"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(event.params[i].name, names[i]);
  EXPECT_EQ(std::get<std::string>(event.params[0].value), "AppLovin");
  EXPECT_EQ(std::get<std::string>(event.params[1].value), "TestNetwork");
  EXPECT_EQ(std::get<std::string>(event.params[2].value), kInterstitial);
  EXPECT_EQ(std::get<std::string>(event.params[3].value), "INTER");
  EXPECT_NEAR(std::get<double>(event.params[4].value), 0.00011, 1e-12);
  EXPECT_EQ(std::get<std::string>(event.params[5].value), "USD");
  EXPECT_TRUE(p.ads->PendingRevenue().empty());
  // The emptied map is saved as well, otherwise the same revenue would be loaded and reported
  // again at the next start.
  EXPECT_EQ(save::Get(save::kKestrelRevenue), "{}");

  // A banner impression too small on its own is kept, under its own key, and saved.
  p.services.ads->FireRevenuePaid(AdFormat::Banner, kBanner, 0.00003);
  EXPECT_EQ(p.services.analytics->Count("custom_ad_impression_KL"), 1);
  ASSERT_EQ(p.ads->PendingRevenue().count("BANNERTestNetworkUS"), 1u);
  // Read back from storage instead of from the manager, to show that a waiting amount would
  // survive a restart.
  const auto saved = BVDataManager::GetKestrelRevenue();
  ASSERT_TRUE(saved.has_value());
  EXPECT_NEAR(saved->at("BANNERTestNetworkUS"), 0.00003, 1e-12);

  // Every paid impression is in the session, with the SDK configuration's country.
  const AnalyticsSession& session = p.analytics->GetSession();
  ASSERT_EQ(session.ads_interstitial.size(), 1u);
  ASSERT_EQ(session.ads_banner.size(), 1u);
  EXPECT_TRUE(session.ads_rewarded.empty());
  // The session keeps the impression's own 0.00007, without the older amount that was added for
  // the event.
  EXPECT_FLOAT_EQ(session.ads_interstitial[0].revenue, 0.00007f);
  EXPECT_EQ(session.ads_interstitial[0].country_code, "US");
  EXPECT_EQ(session.ads_interstitial[0].creative_id, "creative-1");
}

// A stored map that cannot be parsed costs the waiting amounts but not the start: one warning is
// logged, and the map begins empty and accepts new entries.
TEST(AdsRevenue, DamagedPendingMapStartsEmptyInsteadOfFailing) {
  PublisherSetup setup;
  setup.beforeStart = [] { save::Set(save::kKestrelRevenue, "{\"INTER\": oops"); };
  Publisher p(setup);
  // Placed between construction and Initialize(), which shows that the map is read once the SDK
  // has answered.
  sky::LogCapture log;
  p.Initialize();
  EXPECT_EQ(log.Count(sky::LogLevel::Warning, "KESTREL_REVENUE1"), 1);
  p.services.ads->FireRevenuePaid(AdFormat::Rewarded, kRewarded, 0.00005);
  // 0.00005 is too little for an event, so it stays as the one entry, with nothing left of the
  // damaged text.
  EXPECT_EQ(p.ads->PendingRevenue().size(), 1u);
}

// Runs start-up with logging turned up, then a failed configuration parse, and searches everything
// captured for pieces of the key.
TEST(AdsStartUp, TheSdkKeyReachesTheSdkButNeverTheLog) {
  sky::LogCapture log;
  // Lowered so that debug messages are captured too, since a key could otherwise slip past the
  // check in a message that was filtered out.
  sky::Log::SetMinLevel(sky::LogLevel::Debug);
  {
    // The inner block ends the publisher's life before the log is searched, so messages from its
    // shutdown are included.
    PublisherSetup setup;
    setup.config.activeLogs = 0xff;  // every log of the layer, the SDK's verbose one too
    Publisher p(setup);
    EXPECT_EQ(p.ads->Phase(), AdsPhase::Starting) << "until the SDK answers";
    EXPECT_FALSE(p.ads->IsSdkInitialized());
    p.Initialize();
    EXPECT_EQ(p.ads->Phase(), AdsPhase::Ready);
    p.h.Step(2);
    p.ads->ShowMediationDebugger();
    EXPECT_EQ(p.services.ads->sdkKey, kSdkKey);
    EXPECT_TRUE(p.services.ads->verbose);
    EXPECT_EQ(p.services.attribution->starts, 1);
    EXPECT_FALSE(p.services.ads->userId.empty());
  }
  // A rejected key in a configuration file is described, never quoted.
  const std::string badKey = kSdkKey.substr(0, 85) + "!";
  BVConfig read;
  std::vector<sky::AssetProblem> problems;
  EXPECT_FALSE(
      BVConfig::Parse(R"({"sdkKey": ")" + badKey + R"("})", "publisher.json", read, problems));
  // The problems are logged here so that their wording becomes part of the captured text.
  for (const sky::AssetProblem& problem : problems) sky::Log::Error(problem.ToString());
  // The level is shared by the whole process, so it is put back for the tests that follow.
  sky::Log::SetMinLevel(sky::LogLevel::Info);
  EXPECT_GT(log.Count(sky::LogLevel::Error, "sdkKey"), 0);
  // Searching for the first 20 characters also catches a key that was shortened before being
  // logged. The check above makes sure the error did name the field.
  EXPECT_EQ(log.Text().find(kSdkKey.substr(0, 20)), std::string::npos);
  EXPECT_EQ(log.Text().find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
