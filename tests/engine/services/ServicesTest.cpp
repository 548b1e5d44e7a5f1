/*
 * Checks how command-line switches become a ServicesSetup, how Services::Desktop turns that setup
 * into a working set, and how doubles are swapped into the process-wide Services::Current(). Parse
 * feeds flags through the real parser, and its result or a hand-filled setup decides reachability,
 * haptics and ad filling. The ad checks drive time by hand with Tick, so no real waiting takes
 * place. The last test plays the review double alone, answering first the request and then the
 * launch.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/services/doubles/ServiceDoubles.h"

namespace sky {
namespace {

// The vector is taken by value, so putting a program name in slot 0, as argv has it, leaves the
// caller's list alone.
ServicesSetup Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "skytether");
  return ParseServicesFlags(int(args.size()), args.data());
}

TEST(ServicesFlags, PicksItsOwnFlagsAndKeepsDefaultsOnBadValues) {
  const ServicesSetup defaults;
  // Flags that belong to other parts of the program must pass through without changing a services
  // setting.
  const ServicesSetup none = Parse({"--headless", "--frames", "600"});
  EXPECT_FALSE(none.offline);
  EXPECT_FALSE(none.online);
  EXPECT_FALSE(none.hapticsLog);
  EXPECT_EQ(none.ads.fillProbability, defaults.ads.fillProbability);

  const ServicesSetup all = Parse({"--offline", "--autoplay", "--haptics-log", "--ad-fill=0.25"});
  EXPECT_TRUE(all.offline);
  EXPECT_TRUE(all.hapticsLog);
  EXPECT_EQ(all.ads.fillProbability, 0.25f);
  EXPECT_TRUE(Parse({"--online"}).online);
  EXPECT_EQ(Parse({"--ad-fill=0"}).ads.fillProbability, 0.0f);
  EXPECT_EQ(Parse({"--ad-fill=1"}).ads.fillProbability, 1.0f);

  // Covers no number, a word, both sides of the 0 to 1 range, trailing text after a valid number,
  // and nan, which compares false with both bounds and so slips through a plain "below 0 or above
  // 1" check.
  for (const char* bad : {"--ad-fill=", "--ad-fill=half", "--ad-fill=1.5", "--ad-fill=-0.1",
                          "--ad-fill=0.5x", "--ad-fill=nan"}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    EXPECT_EQ(Parse({bad}).ads.fillProbability, defaults.ads.fillProbability);
    // The message must quote the whole flag, and appear once, so the user can see which argument
    // was ignored.
    EXPECT_EQ(log.Count(LogLevel::Error, bad), 1) << log.Text();
  }
}

TEST(Services, DesktopSetAppliesTheSwitches) {
  ServicesSetup setup;
  setup.offline = true;
  setup.hapticsLog = true;
  setup.dataFolder = "/nonexistent-never-written";
  const Services services = Services::Desktop(setup);
  ASSERT_TRUE(services.ads && services.analytics && services.attribution && services.haptics &&
              services.review && services.network);
  EXPECT_FALSE(services.network->IsReachable());
  EXPECT_TRUE(services.haptics->Supported());
  // Only haptics is switched here; offline stays true for the ad check that follows.
  setup.hapticsLog = false;
  EXPECT_FALSE(Services::Desktop(setup).haptics->Supported());

  // The test ads see the same network as the game: forced offline, they never load.
  const Services offline = Services::Desktop(setup);
  offline.ads->Initialize({});
  offline.ads->LoadInterstitial("i");
  // 30 ticks of 0.1 make about 3 simulated seconds, the same wait that lets the online load below
  // succeed.
  for (int i = 0; i < 30; ++i) offline.ads->Tick(0.1f);
  EXPECT_FALSE(offline.ads->IsInterstitialReady("i"));
  setup.offline = false;
  setup.online = true;
  // A probability of 1 takes chance out of the load, so a missing ad can only mean a real failure.
  setup.ads.fillProbability = 1.0f;
  const Services online = Services::Desktop(setup);
  EXPECT_TRUE(online.network->IsReachable());
  online.ads->Initialize({});
  for (int i = 0; i < 5; ++i) online.ads->Tick(0.1f);
  online.ads->LoadInterstitial("i");
  for (int i = 0; i < 30; ++i) online.ads->Tick(0.1f);
  EXPECT_TRUE(online.ads->IsInterstitialReady("i"));
}

TEST(Services, DoublesInstallForAScopeAndTickReachesTheAdSdk) {
  const std::shared_ptr<AdSdk> before = Services::Current().ads;
  ASSERT_TRUE(before);
  {
    ScopedServiceDoubles doubles;
    EXPECT_EQ(Services::Current().ads, doubles.ads);
    Services::Current().Tick(0.25f);
    EXPECT_FLOAT_EQ(doubles.ads->tickedSeconds, 0.25f);
    doubles.network->reachable = false;
    EXPECT_FALSE(Services::Current().network->IsReachable());

    auto offline = std::make_shared<ReachabilityDouble>();
    // Members left null in the replacement keep what is installed, which is why ads is still the
    // double afterwards.
    Services replacement;
    replacement.network = offline;
    Services::Install(replacement);  // only the network is replaced
    EXPECT_EQ(Services::Current().network, offline);
    EXPECT_EQ(Services::Current().ads, doubles.ads);
  }
  // Leaving the scope restores the whole saved set, so the network installed inside it goes away
  // too.
  EXPECT_EQ(Services::Current().ads, before);
}

TEST(InAppReviewDouble, HoldsEachStepUntilAnswered) {
  InAppReviewDouble review;
  std::string outcome;
  review.RequestReviewFlow([&](const ReviewRequestResult& r) {
    if (!r.error.empty()) {
      outcome = "request failed";
      return;
    }
    // The launch is started from inside the request callback, so nothing is pending for
    // CompleteLaunch until CompleteRequest has run.
    review.LaunchReviewFlow(r.flow,
                            [&](const std::string& e) { outcome = e.empty() ? "shown" : e; });
  });
  EXPECT_EQ(outcome, "");
  EXPECT_FALSE(review.CompleteLaunch());
  EXPECT_TRUE(review.CompleteRequest());
  ASSERT_EQ(review.launches.size(), 1u);
  EXPECT_TRUE(review.CompleteLaunch());
  EXPECT_EQ(outcome, "shown");

  review.RequestReviewFlow([&](const ReviewRequestResult& r) { outcome = r.error; });
  // A non-empty error reaches the callback as it is, and no launch follows.
  review.CompleteRequest("quota exceeded");
  EXPECT_EQ(outcome, "quota exceeded");
}

}  // namespace
}  // namespace sky
