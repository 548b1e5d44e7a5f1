#pragma once
// The ad mediation SDK the publisher layer drives: initialisation with consent and country,
// interstitials, rewarded videos and a bottom banner, each with the SDK's event callbacks. All
// calls and callbacks happen on the main thread; a platform SDK's bridge posts its events there.
// Implementations: DesktopAdSdk (draws its own test ads) and, in tests, AdSdkDouble.

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace sky {

enum class AdFormat { Interstitial, Rewarded, Banner };

// "INTER", "REWARDED", "BANNER": the format names mediation reports carry.
std::string_view AdFormatName(AdFormat format);

// Whether a consent dialog must be shown to this user (the SDK's answer at initialisation).
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

struct AdSdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  std::string countryCode;  // ISO 3166 alpha-2, upper case, e.g. "FR"
};

// One served ad, as the SDK describes it in callbacks.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;  // the publisher's placement passed to Show / SetBannerPlacement
  std::string creativeId;
  double revenue = 0;  // USD for this impression; 0 until paid
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

// Every event the SDK raises for one format. Unset callbacks are skipped. Banners raise only
// loaded, load failed, clicked and revenue paid.
struct AdCallbacks {
  std::function<void(const std::string& adUnit, const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnit, const AdError&)> onLoadFailed;
  std::function<void(const std::string& adUnit, const AdInfo&)> onDisplayed;
  std::function<void(const std::string& adUnit, const AdInfo&, const AdError&)> onDisplayFailed;
  std::function<void(const std::string& adUnit, const AdInfo&)> onClicked;
  std::function<void(const std::string& adUnit, const AdInfo&)> onHidden;
  std::function<void(const std::string& adUnit, const AdReward&, const AdInfo&)> onRewardReceived;
  std::function<void(const std::string& adUnit, const AdInfo&)> onRevenuePaid;
};

// A rectangle in the UI's reference canvas units (1080 x 1920 portrait, y down).
struct AdRect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
};

// What a full-screen ad that the SDK cannot draw itself needs on screen. Platform SDKs draw
// their own ads and report `shown` false.
struct AdScreenView {
  bool shown = false;
  AdFormat format = AdFormat::Interstitial;
  std::string title;
  std::string message;  // a line under the title: network, reward state
  int secondsLeft = 0;  // countdown shown on the ad; 0 once it ran out
  bool closeEnabled = false;
  AdRect closeButton;  // where the close button is drawn and hit
  AdRect body;         // the ad itself; a tap there is a click
};

struct BannerView {
  bool shown = false;  // a banner is loaded and visible
  AdRect rect;
  std::string text;
};

class AdSdk {
 public:
  using InitializedCallback = std::function<void(const AdSdkConfiguration&)>;

  virtual ~AdSdk() = default;

  // Replaces every callback of one format; the previous ones are dropped at once.
  void SetCallbacks(AdFormat format, AdCallbacks callbacks);
  // Drops one format's callbacks (an owner going away before the SDK).
  void ClearCallbacks(AdFormat format) { SetCallbacks(format, {}); }

  // The mediation key; never logged.
  virtual void SetSdkKey(std::string_view key) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetVerboseLogging(bool verbose) = 0;
  // Starts the SDK; `done` runs once, later, with the consent state and country.
  virtual void Initialize(InitializedCallback done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

  // Starts fetching one ad; loaded or load failed follows.
  virtual void LoadInterstitial(const std::string& adUnit) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
  // Shows a loaded ad (displayed, revenue paid, hidden follow) or raises display failed.
  virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement = {}) = 0;

  virtual void LoadRewarded(const std::string& adUnit) = 0;
  virtual bool IsRewardedReady(const std::string& adUnit) const = 0;
  // As ShowInterstitial; reward received comes only if the video is watched to the end.
  virtual void ShowRewarded(const std::string& adUnit, const std::string& placement = {}) = 0;

  // Creates the banner hidden and starts loading it; it refreshes itself while shown.
  virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
  virtual void SetBannerPlacement(const std::string& adUnit, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnit) = 0;
  virtual void HideBanner(const std::string& adUnit) = 0;
  // Height the banner takes at the screen edge, in canvas units (reserved even while loading).
  virtual float BannerHeight() const = 0;

  // The SDK's diagnostics screen (the desktop one logs the state of every ad unit).
  virtual void ShowMediationDebugger() = 0;

  // Advances the SDK's own timers by real (unscaled) time; the engine calls it every frame, so
  // ads keep working while the game's time scale is 0.
  virtual void Tick(float realDeltaSeconds) {}
  // What to draw for a full-screen ad the SDK cannot draw itself.
  virtual AdScreenView Screen() const { return {}; }
  virtual BannerView Banner() const { return {}; }
  // A touch in canvas units; true when an ad took it (a shown full-screen ad takes every touch).
  virtual bool Tap(glm::vec2 point) { return false; }

 protected:
  // Raise an event to the current callbacks of `info.format` (or `format`). Copies the callback
  // first, so a handler may replace callbacks or call back into the SDK.
  void EmitLoaded(const AdInfo& info);
  void EmitLoadFailed(AdFormat format, const std::string& adUnit, const AdError& error);
  void EmitDisplayed(const AdInfo& info);
  void EmitDisplayFailed(const AdInfo& info, const AdError& error);
  void EmitClicked(const AdInfo& info);
  void EmitHidden(const AdInfo& info);
  void EmitRewardReceived(const AdInfo& info, const AdReward& reward);
  void EmitRevenuePaid(const AdInfo& info);

 private:
  AdCallbacks callbacks_[3];
};

}  // namespace sky
