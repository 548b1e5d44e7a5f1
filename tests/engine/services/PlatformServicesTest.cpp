#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/core/Log.h"
#include "engine/services/Attribution.h"
#include "engine/services/Haptics.h"
#include "engine/services/InAppReview.h"
#include "engine/services/NetworkReachability.h"

namespace sky {
namespace {

TEST(DesktopReachability, ForcedOfflineIsNeverReachable) {
  DesktopReachability network(true);
  EXPECT_FALSE(network.IsReachable());
  network.SetForcedOffline(false);
  EXPECT_FALSE(network.ForcedOffline());
  network.IsReachable();  // whatever this machine has; it must answer without failing
  network.SetForcedOffline(true);
  EXPECT_FALSE(network.IsReachable());
  // The second flag reports the network as reachable without depending on the machine's
  // interfaces; the first one overrides it.
  EXPECT_TRUE(DesktopReachability(false, true).IsReachable());
  EXPECT_FALSE(DesktopReachability(true, true).IsReachable());  // offline wins
}

// Builds an interface list like getifaddrs returns and asks whether it counts as online.
TEST(DesktopReachability, OnlyARunningNonLoopbackInterfaceWithAnAddressCounts) {
  struct Iface {
    unsigned flags;
    int family;  // AF_UNSPEC: no address
  };
  // Both flags are needed: an interface that is only IFF_UP is enabled but has no working link, as
  // in the unplugged case.
  constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
  struct Case {
    const char* what;
    std::vector<Iface> list;
    bool online;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"loopback only", {{kUp | IFF_LOOPBACK, AF_INET}, {kUp | IFF_LOOPBACK, AF_INET6}}, false},
      {"cable unplugged", {{IFF_UP, AF_INET}}, false},
      {"link without address", {{kUp, AF_PACKET}, {kUp, AF_UNSPEC}}, false},
      {"wifi with IPv4", {{kUp | IFF_LOOPBACK, AF_INET}, {kUp, AF_INET}}, true},
      {"IPv6 only", {{kUp, AF_INET6}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both vectors get their full size up front, because the entries point at each other and into
    // the addresses, and a later reallocation would leave those pointers dangling.
    std::vector<ifaddrs> entries(c.list.size());
    std::vector<sockaddr_storage> addresses(c.list.size());
    for (size_t i = 0; i < c.list.size(); ++i) {
      entries[i] = {};
      entries[i].ifa_flags = c.list[i].flags;
      addresses[i].ss_family = sa_family_t(c.list[i].family);
      // getifaddrs reports an interface without an address as a null pointer, so the code under
      // test must check before reading the family.
      entries[i].ifa_addr =
          c.list[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addresses[i]);
      entries[i].ifa_next = i + 1 < c.list.size() ? &entries[i + 1] : nullptr;
    }
    // An empty list is passed as null, the way an empty linked list looks, since data() of an
    // empty vector need not be null.
    EXPECT_EQ(HasExternalInterface(entries.empty() ? nullptr : entries.data()), c.online);
  }
}

TEST(DesktopHaptics, UnsupportedAndSilentUnlessLogging) {
  LogCapture log;
  DesktopHaptics quiet;
  EXPECT_FALSE(quiet.Supported());
  quiet.Play(HapticPreset::HeavyImpact);
  EXPECT_TRUE(log.Text().empty());

  DesktopHaptics logged(true);
  EXPECT_TRUE(logged.Supported());
  for (auto preset : {HapticPreset::LightImpact, HapticPreset::MediumImpact,
                      HapticPreset::HeavyImpact, HapticPreset::Failure, HapticPreset::Success}) {
    logged.Play(preset);
  }
  // A value outside the five presets is played as a light impact, which is the sixth line expected
  // below.
  logged.Play(static_cast<HapticPreset>(42));
  EXPECT_EQ(log.Text(),
            "Haptics: light impact\nHaptics: medium impact\nHaptics: heavy impact\n"
            "Haptics: failure\nHaptics: success\nHaptics: light impact\n");
}

TEST(DesktopInAppReview, RequestThenLaunchSucceedsAndAForeignFlowFails) {
  LogCapture log;
  DesktopInAppReview review;
  // Starts with a text that neither outcome produces, so the check after the request also proves
  // that the launch callback ran.
  std::string launchError = "not called";
  // Both callbacks run before the call returns, so the result can be checked straight away. The
  // flow handed over here is what the launch needs.
  review.RequestReviewFlow([&](const ReviewRequestResult& result) {
    ASSERT_TRUE(result.error.empty());
    review.LaunchReviewFlow(result.flow, [&](const std::string& e) { launchError = e; });
  });
  EXPECT_EQ(launchError, "");
  EXPECT_EQ(log.Count(LogLevel::Info, "In-app review"), 2);

  // This flow was never handed out by a request, so the launch reports an error through the
  // callback.
  review.LaunchReviewFlow(ReviewFlow{99}, [&](const std::string& e) { launchError = e; });
  EXPECT_EQ(launchError, "unknown review flow");
}

TEST(DesktopAttribution, StartsOnceWithOneLine) {
  LogCapture log;
  DesktopAttribution attribution;
  EXPECT_FALSE(attribution.Started());
  attribution.Start();
  // Repeating the call changes nothing: the service stays started and the log still holds one
  // line.
  attribution.Start();
  EXPECT_TRUE(attribution.Started());
  EXPECT_EQ(log.Count(LogLevel::Info, "Attribution: started"), 1);
}

}  // namespace
}  // namespace sky
