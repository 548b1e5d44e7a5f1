/*
 * Scripts the ad SDK double by hand and checks what reaches the subscriber. Events go from a Fire
 * call through the installed callbacks into a recorder, whose lines are compared with the expected
 * sequence. Other tests cover the details carried by a paid impression, the record of calls made
 * on the double, and initialisation that finishes only on command. The last part has a handler
 * call back into the double while an event is being delivered.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AdEventRecorder.h"
#include "engine/services/doubles/AdSdkDouble.h"

namespace sky {
namespace {

using Events = std::vector<std::string>;
constexpr AdFormat kInter = AdFormat::Interstitial;
constexpr AdFormat kRewarded = AdFormat::Rewarded;
constexpr AdFormat kBanner = AdFormat::Banner;

// Each sequence the publisher layer must cope with, scripted on the double and read back in the
// same order, with the ready flag the publisher polls following loaded/displayed.
TEST(AdSdkDouble, DeliversEveryScriptedSequenceInOrder) {
  struct Case {
    const char* what;
    std::function<void(AdSdkDouble&)> script;
    Events expected;
    // Both flags are read once, after the whole script has run, for the units "i" and "r"
    // respectively.
    bool interReady;
    bool rewardedReady;
  };
  const Case cases[] = {
      {"interstitial watched",
       [](AdSdkDouble& s) {
         // Loading makes the unit ready and displaying it uses it up, so the case ends unready
         // although a load succeeded.
         s.FireLoaded(kInter, "i");
         s.FireDisplayed(kInter, "i");
         s.FireRevenuePaid(kInter, "i", 0.002);
         s.FireClicked(kInter, "i");
         s.FireHidden(kInter, "i");
       },
       {"INTER loaded i", "INTER displayed i", "INTER revenue i", "INTER clicked i",
        "INTER hidden i"},
       false,
       false},
      {"interstitial load fails then fills",
       [](AdSdkDouble& s) {
         // No error is passed, so the double supplies its own, which appears as 204 in the
         // expected line. The later load still makes the unit ready.
         s.FireLoadFailed(kInter, "i");
         s.FireLoaded(kInter, "i");
       },
       {"INTER load failed i 204", "INTER loaded i"},
       true,
       false},
      {"interstitial display fails and stays unready",
       [](AdSdkDouble& s) { s.FireDisplayFailed(kInter, "i"); },
       {"INTER display failed i -24"},
       false,
       false},
      {"rewarded watched to the end",
       [](AdSdkDouble& s) {
         s.FireLoaded(kRewarded, "r");
         s.FireDisplayed(kRewarded, "r");
         // Without a reward argument the double pays its default, recorded as "coins 1".
         s.FireRewardReceived("r");
         s.FireHidden(kRewarded, "r");
       },
       {"REWARDED loaded r", "REWARDED displayed r", "REWARDED reward r coins 1",
        "REWARDED hidden r"},
       false,
       false},
      {"rewarded closed early",
       [](AdSdkDouble& s) {
         s.FireLoaded(kRewarded, "r");
         s.FireDisplayed(kRewarded, "r");
         s.FireHidden(kRewarded, "r");
       },
       {"REWARDED loaded r", "REWARDED displayed r", "REWARDED hidden r"},
       false,
       false},
      {"reward reported after hidden",
       [](AdSdkDouble& s) {
         // Nothing was loaded or displayed before this: the double delivers what the script asks
         // for and does not insist on a plausible order.
         s.FireHidden(kRewarded, "r");
         s.FireRewardReceived("r", {"gems", 5});
       },
       {"REWARDED hidden r", "REWARDED reward r gems 5"},
       false,
       false},
      {"banner refreshes and is clicked",
       [](AdSdkDouble& s) {
         // Banner events leave the ready flags of the two full-screen formats untouched, hence
         // false for both.
         s.FireLoaded(kBanner, "b");
         s.FireRevenuePaid(kBanner, "b", 0.0001);
         s.FireLoaded(kBanner, "b");
         s.FireClicked(kBanner, "b");
       },
       {"BANNER loaded b", "BANNER revenue b", "BANNER loaded b", "BANNER clicked b"},
       false,
       false},
      {"formats interleave",
       [](AdSdkDouble& s) {
         s.FireLoaded(kRewarded, "r");
         s.FireLoaded(kInter, "i");
         // An explicit error replaces the default one. The recorder writes only its code, so the
         // message does not show up in the expected line.
         s.FireLoadFailed(kBanner, "b", {-1009, "offline"});
       },
       {"REWARDED loaded r", "INTER loaded i", "BANNER load failed b -1009"},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new double for each case keeps ready flags and callbacks from leaking into the next one.
    AdSdkDouble sdk;
    test::AdEventRecorder recorder(sdk);
    c.script(sdk);
    EXPECT_EQ(recorder.Take(), c.expected);
    EXPECT_EQ(sdk.IsInterstitialReady("i"), c.interReady);
    EXPECT_EQ(sdk.IsRewardedReady("r"), c.rewardedReady);
  }
}

TEST(AdSdkDouble, CarriesAdDetailsAndRecordsCalls) {
  AdSdkDouble sdk;
  test::AdEventRecorder recorder(sdk);
  // The edit changes the details stored for this unit, so it shows up in the revenue event fired
  // later.
  sdk.Ad(kInter, "i").networkName = "Mintegral";
  // The placement given here is remembered and comes back in the paid impression, while the amount
  // comes from the Fire call.
  sdk.ShowInterstitial("i", "level_end");
  sdk.FireRevenuePaid(kInter, "i", 0.00004);
  // Stops the test if nothing was recorded, since front() on an empty vector is undefined.
  ASSERT_EQ(recorder.paid.size(), 1u);
  const AdInfo& paid = recorder.paid.front();
  EXPECT_EQ(paid.adUnitId, "i");
  EXPECT_EQ(paid.format, kInter);
  EXPECT_EQ(paid.networkName, "Mintegral");
  EXPECT_EQ(paid.placement, "level_end");
  EXPECT_DOUBLE_EQ(paid.revenue, 0.00004);

  sdk.LoadInterstitial("i");
  sdk.LoadInterstitial("i");
  sdk.CreateBanner("b", BannerPosition::BottomCenter);
  sdk.ShowBanner("b");
  EXPECT_EQ(sdk.Count("LoadInterstitial", "i"), 2);
  // The show call near the top of the test is still in the record, as firing events and reading
  // counts do not reset it.
  EXPECT_EQ(sdk.Count("ShowInterstitial"), 1);
  EXPECT_TRUE(sdk.BannerVisible("b"));
  sdk.HideBanner("b");
  EXPECT_FALSE(sdk.BannerVisible("b"));
}

TEST(AdSdkDouble, InitializeWaitsForTheScriptAndHandlersMayReenter) {
  AdSdkDouble sdk;
  AdSdkConfiguration seen;
  // Only registers the handler. Nothing is initialised until CompleteInitialize supplies the
  // configuration.
  sdk.Initialize([&](const AdSdkConfiguration& c) { seen = c; });
  EXPECT_FALSE(sdk.IsInitialized());
  sdk.CompleteInitialize({ConsentDialogState::Applies, "DE"});
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(seen.consentDialogState, ConsentDialogState::Applies);
  EXPECT_EQ(seen.countryCode, "DE");

  // A handler that loads the next ad and swaps the callbacks mid-event, as publishers do.
  int hiddenCalls = 0;
  AdCallbacks callbacks;
  callbacks.onHidden = [&](const std::string& unit, const AdInfo&) {
    ++hiddenCalls;
    sdk.LoadInterstitial(unit);
    // This removes the handler that is running at this moment, so the double must keep it alive
    // until it returns.
    sdk.ClearCallbacks(kInter);
  };
  sdk.SetCallbacks(kInter, callbacks);
  sdk.FireHidden(kInter, "i");
  // Finds no handler any more, which is why both counts below stay at 1.
  sdk.FireHidden(kInter, "i");
  EXPECT_EQ(hiddenCalls, 1);
  EXPECT_EQ(sdk.Count("LoadInterstitial", "i"), 1);
}

}  // namespace
}  // namespace sky
