#pragma once
// The platform services the game reaches: one registry holding the current implementation of
// each. Desktop implementations unless something else is installed (tests install doubles). The
// engine ticks it every frame with real time. Main thread only.

#include <filesystem>
#include <memory>

#include "engine/services/AdSdk.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/DesktopAdSdk.h"
#include "engine/services/Haptics.h"
#include "engine/services/InAppReview.h"
#include "engine/services/NetworkReachability.h"

namespace sky {

struct ServicesSetup {
  std::filesystem::path dataFolder;  // analytics file; empty: the persistent data folder
  bool offline = false;              // --offline: the network reads as unreachable
  bool online = false;      // --online: reachable whatever the machine has (reproducible runs)
  bool hapticsLog = false;  // --haptics-log: haptics supported, each preset logged
  DesktopAdSetup ads;       // --ad-fill=<0..1> sets ads.fillProbability
};

// Picks --offline, --online, --haptics-log and --ad-fill=<0..1> out of the command line on top of
// `base`; other arguments belong to other owners and are skipped. A bad value is logged as an error
// naming the flag, and the value in `base` is kept.
ServicesSetup ParseServicesFlags(int argc, const char* const* argv, ServicesSetup base = {});

struct Services {
  std::shared_ptr<AdSdk> ads;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<Attribution> attribution;
  std::shared_ptr<Haptics> haptics;
  std::shared_ptr<InAppReview> review;
  std::shared_ptr<NetworkReachability> network;

  // Fresh desktop implementations.
  static Services Desktop(const ServicesSetup& setup = {});
  // The registry. First use fills it with Desktop(); nothing touches the disk until an event is
  // logged.
  static Services& Current();
  // Replaces the registry's members; a null member keeps the implementation already there.
  static void Install(Services services);

  // Advances services that run on their own timers (the ad SDK) by real, unscaled seconds.
  void Tick(float realDeltaSeconds);
};

}  // namespace sky
