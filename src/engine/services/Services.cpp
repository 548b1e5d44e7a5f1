/*
 * Builds the desktop set of services, applies command line switches to its setup and holds the one
 * registry the process shares. The registry comes into being on the first call to Current, which
 * Install also goes through, so installed services replace the desktop ones one by one. Tick hands
 * real time to the ads.
 */
#include "engine/services/Services.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/FileAnalytics.h"

namespace sky {
namespace {

constexpr std::string_view kAdFill = "--ad-fill=";

// Leaves out untouched on failure. The whole text must be a number: "0.5" passes, while "0.5x"
// stops early and an empty text does not parse.
bool ParseUnit(std::string_view text, float& out) {
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // from_chars also accepts "nan" and "inf", and NaN would slip through both range comparisons.
  if (!std::isfinite(value) || value < 0 || value > 1) return false;
  out = value;
  return true;
}

template <class T>
void Keep(std::shared_ptr<T>& current, std::shared_ptr<T>&& replacement) {
  // A null replacement keeps the current service, so a caller can install just the ones it wants
  // to change.
  if (replacement) current = std::move(replacement);
}

}  // namespace

ServicesSetup ParseServicesFlags(int argc, const char* const* argv, ServicesSetup base) {
  // Starts at 1 to skip the program name; arguments not known here are passed over without a
  // message.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--offline") {
      base.offline = true;
    } else if (arg == "--online") {
      base.online = true;
    } else if (arg == "--haptics-log") {
      base.hapticsLog = true;
    } else if (arg.starts_with(kAdFill)) {
      float fill = 0;
      // The last valid value wins: 0.5 followed by 2 logs an error and stays at 0.5.
      if (ParseUnit(arg.substr(kAdFill.size()), fill)) {
        base.ads.fillProbability = fill;
      } else {
        Log::Error(Str("command line: ", arg, " needs a number from 0 to 1; keeping ",
                       base.ads.fillProbability));
      }
    }
  }
  return base;
}

Services Services::Desktop(const ServicesSetup& setup) {
  Services services;
  auto network = std::make_shared<DesktopReachability>(setup.offline, setup.online);
  DesktopAdSetup ads = setup.ads;
  // The test ads need the network like real ones; the SDK lives as long as the registry's
  // reachability, so it holds it weakly.
  if (!ads.reachable) {
    ads.reachable = [weak = std::weak_ptr<DesktopReachability>(network)] {
      const auto reach = weak.lock();
      // Once the reachability object is gone, for example after Install replaced it, the ads count
      // as online.
      return !reach || reach->IsReachable();
    };
  }
  services.ads = std::make_shared<DesktopAdSdk>(std::move(ads));
  services.analytics = std::make_shared<FileAnalytics>(setup.dataFolder);
  services.attribution = std::make_shared<DesktopAttribution>();
  services.haptics = std::make_shared<DesktopHaptics>(setup.hapticsLog);
  services.review = std::make_shared<DesktopInAppReview>();
  services.network = std::move(network);
  return services;
}

Services& Services::Current() {
  // Built once, on the first call, with the default setup.
  static Services current = Desktop();
  return current;
}

void Services::Install(Services services) {
  Services& current = Current();
  Keep(current.ads, std::move(services.ads));
  Keep(current.analytics, std::move(services.analytics));
  Keep(current.attribution, std::move(services.attribution));
  Keep(current.haptics, std::move(services.haptics));
  Keep(current.review, std::move(services.review));
  Keep(current.network, std::move(services.network));
}

void Services::Tick(float realDeltaSeconds) {
  if (ads) ads->Tick(realDeltaSeconds);
}

}  // namespace sky
