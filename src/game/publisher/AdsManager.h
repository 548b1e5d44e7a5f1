#pragma once
// The publisher's ads manager: interstitials paced by a minimum interval of real time, rewarded
// videos on request and the bottom banner, all through the platform's ad mediation SDK. Game
// screens never talk to the SDK; they call these and go on in the callback they pass, which
// always runs (at once when no ad can play). The game is frozen (time scale 0) while a
// full-screen ad is up.

#include <functional>

#include "engine/scene/Component.h"

namespace game {

class AdsManager : public sky::Component {
 public:
  // Shows an interstitial if one may play; `action` runs when it closes, or at once (before the
  // return) when none plays. True when one will play. The game always passes -1 and false.
  bool ShowInterstitial(std::function<void()> action, float delai, bool force);
  // Shows a rewarded video; `action` runs exactly once: at once with false when none is ready,
  // else when the video closes, true only if the reward was earned. True when a video starts.
  bool ShowRewarded(std::function<void(bool)> action);
  // A rewarded video is enabled and ready.
  bool IsRewardBasedVideo() const;
  // Hides or shows the banner (kept hidden while ads are off).
  void HideBanner(bool hide);
  // The consent dialog, or the privacy page where no dialog applies.
  void DisplayGDPR();
  // Whether ads are shown at all (the publisher data store's answer).
  bool IsAdsShow() const;
  // Either full-screen ad is on screen.
  bool IsInterstitialOrRewardedVisible() const;
};

}  // namespace game
