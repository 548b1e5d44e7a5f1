/*
 * Turns ad SDK callbacks into text that tests can compare. Constructing a recorder installs a set
 * of handlers for each of the three formats, the handlers pass their events through Add, and Take
 * hands over what has piled up since the last call. Revenue events are also kept whole in a second
 * list, which Take leaves alone.
 */
#pragma once
// Subscribes to every callback of every format and writes each event as one short line, so a
// test compares whole sequences: "REWARDED displayed unit-r", "REWARDED reward unit-r coins 1".

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AdSdk.h"

namespace sky::test {

struct AdEventRecorder {
  std::vector<std::string> events;
  std::vector<AdInfo> paid;  // every revenue-paid impression

  // The installed handlers hold a pointer to this recorder, so it must stay at its address and
  // alive for as long as the SDK can fire them.
  explicit AdEventRecorder(AdSdk& sdk) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
      sdk.SetCallbacks(format, Callbacks(format));
    }
  }

  AdCallbacks Callbacks(AdFormat format) {
    // The handlers capture this string by copy, since the local is gone by the time an event
    // arrives.
    const std::string kind(AdFormatName(format));
    AdCallbacks c;
    c.onLoaded = [=, this](const std::string& u, const AdInfo&) { Add(kind, "loaded", u); };
    c.onLoadFailed = [=, this](const std::string& u, const AdError& e) {
      Add(kind, "load failed", u + Str(" ", e.code));
    };
    c.onDisplayed = [=, this](const std::string& u, const AdInfo&) { Add(kind, "displayed", u); };
    c.onDisplayFailed = [=, this](const std::string& u, const AdInfo&, const AdError& e) {
      Add(kind, "display failed", u + Str(" ", e.code));
    };
    c.onClicked = [=, this](const std::string& u, const AdInfo&) { Add(kind, "clicked", u); };
    c.onHidden = [=, this](const std::string& u, const AdInfo&) { Add(kind, "hidden", u); };
    c.onRewardReceived = [=, this](const std::string& u, const AdReward& r, const AdInfo&) {
      Add(kind, "reward", u + Str(" ", r.label, " ", r.amount));
    };
    c.onRevenuePaid = [=, this](const std::string& u, const AdInfo& info) {
      Add(kind, "revenue", u);
      paid.push_back(info);
    };
    return c;
  }

  void Add(const std::string& kind, const char* what, const std::string& rest) {
    events.push_back(Str(kind, " ", what, " ", rest));
  }
  // Leaves the list empty, so a following call returns just the events recorded in between.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

}  // namespace sky::test
