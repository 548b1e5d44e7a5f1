#pragma once
// The publisher's ads manager: interstitials paced by a minimum interval of real time, rewarded
// videos on request and the bottom banner, all through the platform's ad mediation SDK. Game
// screens never talk to the SDK; they call these and go on in the callback they pass, which
// always runs (at once when no ad can play). The game is frozen (time scale 0) while a
// full-screen ad is up. Paid impressions go to the analytics session and, summed per format,
// network and country until worth sending, to the revenue partner.
//
// Lives on the persistent publisher object. SDK callbacks hold a Ref to the manager, so an event
// arriving after the manager is gone does nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/services/AdSdk.h"
#include "game/publisher/BaseManager.h"

namespace sky {
class UIImage;
}

namespace game {

struct AdData;

// The ad SDK's start-up as this manager sees it.
enum class AdsPhase {
  Off,       // not started: no ad keys, or no SDK on this platform
  Starting,  // asked to initialise; formats are set up once it answers
  Ready,     // initialised: the formats with keys are on
};

// Which full-screen ads are on screen; a second may open before the first closes.
enum class AdScreen { None = 0, Interstitial = 1, Rewarded = 2, Both = 3 };

class AdsManager : public BaseManager {
 public:
  // The revenue partner's smallest amount worth an event (USD).
  static constexpr double kMinReportedRevenue = 0.0001;
  // Seconds of real time before a failed load is tried again.
  static constexpr float kLoadRetrySeconds = 2.0f;
  static constexpr float kLoaderDegreesPerSecond = -270.0f;

  sky::Ref<sky::UIImage> iInterstitial;  // full-screen overlay while an interstitial is coming
  sky::Ref<sky::UIImage> iLoader;        // spinner inside the overlay
  sky::Ref<sky::UIImage> iBanner;        // placeholder strip where the banner sits
  // When 0 or more it replaces the configured interval.
  float delayInterstitialOverride = -1.0f;

  static void Describe(sky::FieldSet<AdsManager>& f);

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
  bool InterstitialVisible() const { return Shows(AdScreen::Interstitial); }
  bool RewardedVisible() const { return Shows(AdScreen::Rewarded); }
  AdsPhase Phase() const { return phase_; }

  // Seconds of real time left before the next interstitial may play.
  float delayInterstitial() const;
  // The configured interval, or the override when it is 0 or more.
  float InterstitialDelay() const;
  bool CanShowInterstitial(bool force) const;
  // The SDK's mediation debugger (the settings screen's hidden gesture).
  void ShowMediationDebugger();
  // Revenue still waiting to be reported, by format + network + country.
  const std::map<std::string, double>& PendingRevenue() const { return _tooSmallRevenuesKL; }
  bool IsSdkInitialized() const { return phase_ == AdsPhase::Ready; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  sky::AdSdk* Sdk() const;
  void StartSdk();
  void OnSdkInitialized(const sky::AdSdkConfiguration& configuration);
  void ApplyConsent();
  void InitBanner();
  void InitInterstitial();
  void InitRewarded();
  void Freeze();
  void Unfreeze();
  void LoadInterstitial();
  void LoadRewarded();
  void LoadAgainLater(sky::AdFormat format);
  sky::Sequence LoadAgainLaterSequence(sky::AdFormat format);
  sky::Sequence ShowInterstitialAfterSequence(float delai);
  void ShowInterstitialNow();
  void OnInterstitialHidden();
  void OnInterstitialDisplayFailed();
  // The next interstitial waits a full interval of real time from now.
  void RestartInterstitialDelay();
  void OnRewardedHidden();
  void OnRewardedDisplayFailed();
  void AddAdData(sky::AdFormat format, const sky::AdInfo& info);
  void ReportRevenue(const sky::AdInfo& info);
  void SetVisible(sky::UIImage* image, bool visible) const;
  // Whether the full-screen ad `kind` (Interstitial or Rewarded) is up.
  bool Shows(AdScreen kind) const;
  // The full-screen ad `kind` opened or closed; the other one stays as it is.
  void ShowOnScreen(AdScreen kind, bool shown);

  bool _finishRewarded = false;
  // Real time (the scene clock's unscaled seconds) from which an interstitial may play again:
  // pacing is a deadline on the clock, not a countdown.
  double _interstitialAllowedAt = 0.0;
  bool _isEnableRewarded = false;
  bool _isEnableInterstitial = false;
  bool _isEnableBanner = false;
  bool _bannerHide = true;
  bool _hasDataPrivacy = false;
  sky::AdSdkConfiguration _sdkConfiguration;
  float _onDisplayTimeScale = 1.0f;
  std::map<std::string, double> _tooSmallRevenuesKL;

  // The SDK this manager subscribed to; its callbacks are dropped when the manager goes.
  std::weak_ptr<sky::AdSdk> sdk_;
  AdsPhase phase_ = AdsPhase::Off;
  AdScreen screen_ = AdScreen::None;
  std::function<void(bool)> aRewarded;
  std::function<void()> aInterstitial;
  bool frozen_ = false;  // this manager set the time scale to 0 and holds the saved one
};

}  // namespace game
