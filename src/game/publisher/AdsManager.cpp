/*
 * Drives the ad SDK from start-up to paid impression. Awake hides the overlay images and, when the
 * configuration holds an ad key, starts the SDK; the answer arrives in OnSdkInitialized, which
 * applies consent, restores unreported revenue and then switches on the formats that have keys.
 * From there control alternates: a show method parks the caller's action in a member, and the
 * hidden or display-failed callback takes it out, asks for the next load and runs it. Both
 * full-screen kinds share the screen_ bits and one saved time scale.
 */
#include "game/publisher/AdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Services.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/BVConfig.h"
#include "game/publisher/BVDataManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/MmpManager.h"

namespace game {
namespace {

constexpr const char* kBannerPlacement = "MY_BANNER_PLACEMENT";
constexpr const char* kNotInit = "[Ads] not init";

}  // namespace

void AdsManager::Describe(sky::FieldSet<AdsManager>& f) {
  f.Field("iInterstitial", &AdsManager::iInterstitial)
      .Field("iLoader", &AdsManager::iLoader)
      .Field("iBanner", &AdsManager::iBanner)
      .Field("delayInterstitialOverride", &AdsManager::delayInterstitialOverride);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void AdsManager::Awake() {
  // A manager refused here stays in AdsPhase::Off with no SDK attached, so its show methods take
  // their no-ad paths.
  if (!RegisterWithCore()) return;
  // The images are hidden before the configuration is checked, so that they disappear even when
  // ads stay off.
  SetVisible(iBanner.get(), false);
  SetVisible(iInterstitial.get(), false);
  const BVConfig& config = BVConfig::Current();
  // An unread or rejected file is logged as an error whatever activeLogs says, while an accepted
  // file without ad keys gives a warning, which the activeLogs bits can silence.
  if (!config.loaded) {
    sky::Log::Error(
        sky::Str(BVConfig::kRelativePath,
                 " (in the assets folder): missing or rejected at start-up; ads stay off"));
  }
  if (!config.AnyAdKey()) {
    config.LogWarning(kNotInit);
    return;
  }
  StartSdk();
}

// The SDK reference, the phase and the settings are in place before Initialize, because its
// callback goes on in OnSdkInitialized, which reaches the SDK through sdk_ and sets the phase to
// Ready. Setting Starting after the call could overwrite that.
void AdsManager::StartSdk() {
  std::shared_ptr<sky::AdSdk> sdk = sky::Services::Current().ads;
  if (!sdk) {
    BVConfig::Current().LogWarning("[Ads] no ad SDK on this platform");
    return;
  }
  sdk_ = sdk;
  phase_ = AdsPhase::Starting;
  if (BVManager* core = Core()) {
    if (MmpManager* mmp = core->mmpManager.get()) mmp->Init();
  }
  const BVConfig& config = BVConfig::Current();
  sky::Ref<AdsManager> self(this);
  sdk->SetSdkKey(config.sdkKey);
  sdk->SetUserId(BVDataManager::GetUserId());
  // Tests one bit of the mask: activeLogs 5 (4 + 1) gives 5 & 4 = 4, verbose on; activeLogs 3 (2 +
  // 1) gives 0, verbose off.
  sdk->SetVerboseLogging((config.activeLogs & BVConfig::kLogSdkVerbose) != 0);
  sdk->Initialize([self](const sky::AdSdkConfiguration& configuration) {
    if (AdsManager* ads = self.get()) ads->OnSdkInitialized(configuration);
  });
}

// The order matters: consent reaches the SDK before the first ad is loaded, and stored revenue is
// restored before a revenue callback is registered. Otherwise the first impression would make
// ReportRevenue save a map without the older sums, and they would be lost.
void AdsManager::OnSdkInitialized(const sky::AdSdkConfiguration& configuration) {
  _sdkConfiguration = configuration;
  phase_ = AdsPhase::Ready;
  // This flag decides what DisplayGDPR does: the consent dialog when set, otherwise a log line
  // with the privacy page.
  if (configuration.consentDialogState == sky::ConsentDialogState::Applies) {
    _hasDataPrivacy = true;
  }
  ApplyConsent();
  _tooSmallRevenuesKL =
      BVDataManager::GetKestrelRevenue().value_or(std::map<std::string, double>{});
  const BVConfig& config = BVConfig::Current();
  // A format without a key keeps its _isEnable flag false, so requests for it are turned down
  // without asking the SDK.
  if (!config.AndroidBanner.empty()) InitBanner();
  if (!config.AndroidInterstitial.empty()) InitInterstitial();
  if (!config.AndroidRewarded.empty()) InitRewarded();
  config.LogInfo("[Ads] initialised");
}

void AdsManager::ApplyConsent() {
  sky::AdSdk* sdk = Sdk();
  if (!sdk) return;
  sdk->SetHasUserConsent(BVDataManager::GetGdprAds());
  sdk->SetIsAgeRestrictedUser(false);
}

void AdsManager::InitBanner() {
  sky::AdSdk* sdk = Sdk();
  const std::string& unit = BVConfig::Current().AndroidBanner;
  // Set first, because HideBanner, called at the end of this method, refuses to act while the flag
  // is false.
  _isEnableBanner = true;
  if (sky::UIImage* banner = iBanner.get()) {
    // The strip takes the height the SDK reserves at the bottom edge.
    if (auto* rect = banner->gameObject().GetComponent<sky::RectTransform>()) {
      rect->sizeDelta.y = sdk->BannerHeight();
    }
  }
  sky::Ref<AdsManager> self(this);
  sky::AdCallbacks callbacks;
  callbacks.onClicked = [self](const std::string&, const sky::AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    if (BVManager* core = ads->Core()) core->analyticsManager.BannerClick();
  };
  callbacks.onLoaded = [self](const std::string&, const sky::AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    // The banner has no displayed callback here, so each load event is what counts as a show.
    if (BVManager* core = ads->Core()) core->analyticsManager.BannerShow();
  };
  callbacks.onRevenuePaid = [self](const std::string&, const sky::AdInfo& info) {
    AdsManager* ads = self.get();
    if (!ads) return;
    ads->AddAdData(sky::AdFormat::Banner, info);
    ads->ReportRevenue(info);
  };
  // Subscribed before the banner is created, so that its first load event finds the callbacks in
  // place.
  sdk->SetCallbacks(sky::AdFormat::Banner, std::move(callbacks));
  sdk->CreateBanner(unit, sky::BannerPosition::BottomCenter);
  sdk->SetBannerPlacement(unit, kBannerPlacement);
  // Without this setting the banner is created but not asked to show, and _bannerHide keeps its
  // initial true until HideBanner(false) is called.
  if (BVConfig::Current().BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::InitInterstitial() {
  _isEnableInterstitial = true;
  // The first interstitial waits a full interval after start-up.
  RestartInterstitialDelay();
  sky::Ref<AdsManager> self(this);
  sky::AdCallbacks callbacks;
  callbacks.onLoadFailed = [self](const std::string&, const sky::AdError&) {
    if (AdsManager* ads = self.get()) ads->LoadAgainLater(sky::AdFormat::Interstitial);
  };
  callbacks.onDisplayFailed = [self](const std::string&, const sky::AdInfo&, const sky::AdError&) {
    if (AdsManager* ads = self.get()) ads->OnInterstitialDisplayFailed();
  };
  callbacks.onDisplayed = [self](const std::string&, const sky::AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    // Marked and frozen when the ad is really up, not when it is requested, so a failed display
    // has no freeze to undo.
    ads->ShowOnScreen(AdScreen::Interstitial, true);
    ads->Freeze();
    if (BVManager* core = ads->Core()) core->analyticsManager.InterstitialShow();
    BVDataManager::IncrementInterstitialsNb();
  };
  callbacks.onClicked = [self](const std::string&, const sky::AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    if (BVManager* core = ads->Core()) core->analyticsManager.InterstitialClick();
  };
  callbacks.onHidden = [self](const std::string&, const sky::AdInfo&) {
    if (AdsManager* ads = self.get()) ads->OnInterstitialHidden();
  };
  callbacks.onRevenuePaid = [self](const std::string&, const sky::AdInfo& info) {
    AdsManager* ads = self.get();
    if (!ads) return;
    ads->AddAdData(sky::AdFormat::Interstitial, info);
    ads->ReportRevenue(info);
  };
  Sdk()->SetCallbacks(sky::AdFormat::Interstitial, std::move(callbacks));
  LoadInterstitial();
}

void AdsManager::InitRewarded() {
  _isEnableRewarded = true;
  sky::Ref<AdsManager> self(this);
  sky::AdCallbacks callbacks;
  callbacks.onRewardReceived = [self](const std::string&, const sky::AdReward&,
                                      const sky::AdInfo&) {
    // The reward is only noted here; the caller learns of it in OnRewardedHidden, when the video
    // closes.
    if (AdsManager* ads = self.get()) ads->_finishRewarded = true;
  };
  callbacks.onHidden = [self](const std::string&, const sky::AdInfo&) {
    if (AdsManager* ads = self.get()) ads->OnRewardedHidden();
  };
  callbacks.onLoadFailed = [self](const std::string&, const sky::AdError&) {
    if (AdsManager* ads = self.get()) ads->LoadAgainLater(sky::AdFormat::Rewarded);
  };
  callbacks.onDisplayFailed = [self](const std::string&, const sky::AdInfo&, const sky::AdError&) {
    if (AdsManager* ads = self.get()) ads->OnRewardedDisplayFailed();
  };
  callbacks.onDisplayed = [self](const std::string&, const sky::AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    ads->ShowOnScreen(AdScreen::Rewarded, true);
    ads->Freeze();
    if (BVManager* core = ads->Core()) core->analyticsManager.RewardedShow();
    BVDataManager::IncrementRewardedsNb();
  };
  callbacks.onClicked = [self](const std::string&, const sky::AdInfo&) {
    AdsManager* ads = self.get();
    if (!ads) return;
    if (BVManager* core = ads->Core()) core->analyticsManager.RewardedClick();
  };
  callbacks.onRevenuePaid = [self](const std::string&, const sky::AdInfo& info) {
    AdsManager* ads = self.get();
    if (!ads) return;
    ads->AddAdData(sky::AdFormat::Rewarded, info);
    ads->ReportRevenue(info);
  };
  Sdk()->SetCallbacks(sky::AdFormat::Rewarded, std::move(callbacks));
  LoadRewarded();
}

void AdsManager::OnDestroy() {
  // Empty if the SDK was never started by this manager, so one that left Awake early does not
  // clear callbacks set by another. The local shared pointer keeps the SDK alive through the three
  // calls.
  if (std::shared_ptr<sky::AdSdk> sdk = sdk_.lock()) {
    sdk->ClearCallbacks(sky::AdFormat::Interstitial);
    sdk->ClearCallbacks(sky::AdFormat::Rewarded);
    sdk->ClearCallbacks(sky::AdFormat::Banner);
  }
  // A manager that goes while its ad is up must not leave the game frozen.
  Unfreeze();
}

sky::AdSdk* AdsManager::Sdk() const {
  std::shared_ptr<sky::AdSdk> sdk = sdk_.lock();
  return sdk.get();  // the registry keeps it alive
}

// ---------------------------------------------------------------------------------------------
// Every frame

void AdsManager::Update() {
  // Nothing turns while the overlay is hidden. At -270 degrees per second a frame of 1/60 s turns
  // the spinner by -4.5 degrees, a full turn in about 1.33 s.
  if (sky::UIImage* loader = iLoader.get(); loader && loader->gameObject().activeInHierarchy()) {
    // The spinner turns in real time: it shows while the game is frozen.
    loader->transform().Rotate(
        {0.0f, 0.0f, kLoaderDegreesPerSecond * sky::Time::unscaledDeltaTime()});
  }
}

// ---------------------------------------------------------------------------------------------
// Interstitials

float AdsManager::delayInterstitial() const {
  // Derived from the deadline on each call, so nothing has to count down. With the deadline at 130
  // s, a clock of 112.5 gives 17.5 and a clock of 140 gives 0, not -10.
  return std::max(0.0f, static_cast<float>(_interstitialAllowedAt - sky::Time::unscaledTime()));
}

void AdsManager::RestartInterstitialDelay() {
  _interstitialAllowedAt = sky::Time::unscaledTime() + InterstitialDelay();
}

float AdsManager::InterstitialDelay() const {
  // Zero counts as an override and removes the wait; the default of -1 falls through to the
  // configured interval.
  if (delayInterstitialOverride >= 0.0f) return delayInterstitialOverride;
  return BVConfig::Current().InterstitialInterval;
}

// `force` skips the interval and nothing else: ads switched off, a format without a key or an ad
// that is not loaded still refuse.
bool AdsManager::CanShowInterstitial(bool force) const {
  if (!IsAdsShow() || !_isEnableInterstitial) return false;
  if (delayInterstitial() > 0.0f && !force) return false;
  sky::AdSdk* sdk = Sdk();
  return sdk && sdk->IsInterstitialReady(BVConfig::Current().AndroidInterstitial);
}

// The sign of `delai` picks the path: -1 plays at once without the overlay, 0 raises the overlay
// and plays at once, and 1.5 raises the overlay and plays after a wait of 1.5 seconds.
bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
  if (!CanShowInterstitial(force)) {
    if (action) action();
    return false;
  }
  SetVisible(iInterstitial.get(), delai >= 0.0f);
  // Stored before the SDK is asked to show, so that a hidden or failed event arriving during that
  // call already finds the action to run.
  aInterstitial = std::move(action);
  if (delai <= 0.0f) {
    ShowInterstitialNow();
  } else {
    StartSequence(ShowInterstitialAfterSequence(delai));
  }
  return true;
}

sky::Sequence AdsManager::ShowInterstitialAfterSequence(float delai) {
  co_await sky::Wait(delai);
  ShowInterstitialNow();
}

void AdsManager::ShowInterstitialNow() {
  sky::AdSdk* sdk = Sdk();
  if (!sdk) return;
  sdk->ShowInterstitial(BVConfig::Current().AndroidInterstitial);
}

// The screen bit is cleared and time restored before the action runs, so the caller goes on in a
// running game unless a rewarded video is still up. The interval restarts here, counted from the
// close of the ad and not from its opening, so an action that asks for another ad meets the new
// deadline.
void AdsManager::OnInterstitialHidden() {
  ShowOnScreen(AdScreen::Interstitial, false);
  if (!RewardedVisible()) Unfreeze();  // the game stays frozen under the other ad
  LoadInterstitial();
  SetVisible(iInterstitial.get(), false);
  RestartInterstitialDelay();
  // Taken out first: the continuation runs once, and may ask for the next ad.
  std::function<void()> action = std::exchange(aInterstitial, nullptr);
  if (action) action();
}

// The interval is not restarted, since no ad was seen; the next request may play as soon as an ad
// is loaded.
void AdsManager::OnInterstitialDisplayFailed() {
  LoadInterstitial();
  SetVisible(iInterstitial.get(), false);
  // The caller was promised its continuation; no ad will close to run it.
  std::function<void()> action = std::exchange(aInterstitial, nullptr);
  if (action) action();
}

// CanShowInterstitial needs a loaded ad, so this is called at start-up, after a close, after a
// failed display and on a retry. It does nothing once the SDK is gone.
void AdsManager::LoadInterstitial() {
  if (sky::AdSdk* sdk = Sdk()) sdk->LoadInterstitial(BVConfig::Current().AndroidInterstitial);
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

bool AdsManager::IsRewardBasedVideo() const {
  if (!_isEnableRewarded) return false;
  sky::AdSdk* sdk = Sdk();
  return sdk && sdk->IsRewardedReady(BVConfig::Current().AndroidRewarded);
}

// No interval and no IsAdsShow check apply: a video the player asks for can play even when other
// ads are switched off.
bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  if (!IsRewardBasedVideo()) {
    if (action) action(false);
    return false;
  }
  aRewarded = std::move(action);
  // Cleared for each video; otherwise a reward earned in the previous one would be paid again when
  // this one is closed early.
  _finishRewarded = false;
  // Sdk() needs no null check here, as IsRewardBasedVideo has just returned true through it.
  Sdk()->ShowRewarded(BVConfig::Current().AndroidRewarded);
  return true;
}

void AdsManager::OnRewardedHidden() {
  ShowOnScreen(AdScreen::Rewarded, false);
  if (!InterstitialVisible()) Unfreeze();  // the game stays frozen under the other ad
  LoadRewarded();
  std::function<void(bool)> action = std::exchange(aRewarded, nullptr);
  // The flag is passed by value, so an action that starts another video, which clears the flag,
  // still holds its own result.
  if (action) action(_finishRewarded);
}

// Reports false without looking at _finishRewarded, because a video that failed to display has
// earned nothing.
void AdsManager::OnRewardedDisplayFailed() {
  LoadRewarded();
  std::function<void(bool)> action = std::exchange(aRewarded, nullptr);
  if (action) action(false);
}

void AdsManager::LoadRewarded() {
  if (sky::AdSdk* sdk = Sdk()) sdk->LoadRewarded(BVConfig::Current().AndroidRewarded);
}

// ---------------------------------------------------------------------------------------------
// Shared by both full-screen kinds

void AdsManager::Freeze() {
  // A second ad on screen before the first closed keeps the time scale saved by the first.
  if (frozen_) return;
  frozen_ = true;
  // With the game at 0.5, the first ad saves 0.5 and sets 0. Saving again for a second ad would
  // store 0, and the game would stay stopped after both had closed.
  _onDisplayTimeScale = sky::Time::timeScale();
  sky::Time::SetTimeScale(0.0f);
}

// Does nothing unless this manager froze the game, so the call in OnDestroy cannot overwrite a
// time scale set elsewhere.
void AdsManager::Unfreeze() {
  if (!frozen_) return;
  frozen_ = false;
  sky::Time::SetTimeScale(_onDisplayTimeScale);
}

// A retry that fails raises onLoadFailed again and comes back here, so attempts go on, 2 seconds
// after each failure, until a load succeeds.
void AdsManager::LoadAgainLater(sky::AdFormat format) {
  StartSequence(LoadAgainLaterSequence(format));
}

sky::Sequence AdsManager::LoadAgainLaterSequence(sky::AdFormat format) {
  // Real time: a retry must not wait for the game to be unpaused.
  co_await sky::WaitRealtime(kLoadRetrySeconds);
  // Only the two full-screen formats are reloaded; a Banner value would fall through without
  // effect.
  if (format == sky::AdFormat::Interstitial) LoadInterstitial();
  if (format == sky::AdFormat::Rewarded) LoadRewarded();
}

bool AdsManager::IsInterstitialOrRewardedVisible() const {
  return screen_ != AdScreen::None;
}

bool AdsManager::Shows(AdScreen kind) const {
  // The enum values are bits: Both (3) & Rewarded (2) is 2, so the video is up; Interstitial (1) &
  // Rewarded (2) is 0, so it is not.
  return (static_cast<int>(screen_) & static_cast<int>(kind)) != 0;
}

void AdsManager::ShowOnScreen(AdScreen kind, bool shown) {
  const int bits = static_cast<int>(screen_);
  const int bit = static_cast<int>(kind);
  // Opening a video over an interstitial gives 1 | 2 = 3, Both; closing the interstitial then
  // gives 3 & ~1 = 2, leaving Rewarded.
  screen_ = static_cast<AdScreen>(shown ? bits | bit : bits & ~bit);
}

bool AdsManager::IsAdsShow() const {
  return BVDataManager::GetAdsShow();
}

void AdsManager::ShowMediationDebugger() {
  if (sky::AdSdk* sdk = Sdk()) {
    sdk->ShowMediationDebugger();
    return;
  }
  // Without keys the SDK was never started; its debugger still lists the (empty) state.
  if (const auto& sdk = sky::Services::Current().ads) sdk->ShowMediationDebugger();
}

// ---------------------------------------------------------------------------------------------
// Banner and consent

void AdsManager::HideBanner(bool hide) {
  if (!_isEnableBanner) {
    BVConfig::Current().LogWarning(kNotInit);
    return;
  }
  sky::AdSdk* sdk = Sdk();
  const std::string& unit = BVConfig::Current().AndroidBanner;
  // While ads are off, both values of `hide` end with the banner hidden, and the request is not
  // recorded in _bannerHide.
  if (!IsAdsShow()) {
    if (sdk) sdk->HideBanner(unit);
    SetVisible(iBanner.get(), false);
    return;
  }
  _bannerHide = hide;
  if (sdk) {
    if (hide) {
      sdk->HideBanner(unit);
    } else {
      sdk->ShowBanner(unit);
    }
  }
  // The placeholder strip follows the banner, also when the SDK is already gone.
  SetVisible(iBanner.get(), !hide);
}

void AdsManager::DisplayGDPR() {
  const BVConfig& config = BVConfig::Current();
  if (!_hasDataPrivacy) {
    // The desktop has no system browser to hand the page to; the address is noted instead.
    sky::Log::Info(sky::Str("[Ads] privacy policy: ", config.dataPrivacyUrl));
    return;
  }
  BVManager* core = Core();
  GdprManager* gdpr = core ? core->gdprManager.get() : nullptr;
  if (!gdpr) {
    config.LogWarning("[Ads] no consent dialog in the scene");
    return;
  }
  // Read before HideBanner(true) changes _bannerHide, and captured by value, so the dialog's
  // callback knows whether to bring the banner back.
  const bool bannerWasVisible = _isEnableBanner && !_bannerHide;
  if (bannerWasVisible) HideBanner(true);
  sky::Ref<AdsManager> self(this);
  gdpr->Show([self, bannerWasVisible] {
    AdsManager* ads = self.get();
    if (!ads) return;
    // The player's answer is passed to the SDK before the banner is shown again.
    ads->ApplyConsent();
    if (bannerWasVisible) {
      ads->HideBanner(true);
      ads->HideBanner(false);
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Paid impressions

void AdsManager::AddAdData(sky::AdFormat format, const sky::AdInfo& info) {
  // Without the core object there is no session to hold the impression, so it is dropped here;
  // ReportRevenue is called separately and still counts it.
  BVManager* core = Core();
  if (!core) return;
  AdData data;
  data.revenue = static_cast<float>(info.revenue);
  // The country comes from the SDK's start-up answer, not from the impression, so each record of a
  // run carries the same one.
  data.country_code = _sdkConfiguration.countryCode;
  data.network_name = info.networkName;
  data.network_placement = info.networkPlacement;
  data.placement = info.placement;
  data.ad_unit_id = info.adUnitId;
  data.creative_id = info.creativeId;
  AnalyticsSession& session = core->analyticsManager.GetSession();
  switch (format) {
    case sky::AdFormat::Interstitial:
      session.ads_interstitial.push_back(std::move(data));
      break;
    case sky::AdFormat::Rewarded:
      session.ads_rewarded.push_back(std::move(data));
      break;
    case sky::AdFormat::Banner:
      session.ads_banner.push_back(std::move(data));
      break;
  }
}

void AdsManager::ReportRevenue(const sky::AdInfo& info) {
  const std::string format(sky::AdFormatName(info.format));
  const std::string key = format + info.networkName + _sdkConfiguration.countryCode;
  double value = info.revenue;
  auto pending = _tooSmallRevenuesKL.find(key);
  if (pending != _tooSmallRevenuesKL.end()) value += pending->second;
  if (value >= kMinReportedRevenue) {
    if (pending != _tooSmallRevenuesKL.end()) _tooSmallRevenuesKL.erase(pending);
    if (const auto& analytics = sky::Services::Current().analytics) {
      analytics->LogEvent("custom_ad_impression_KL", {{"ad_platform", "AppLovin"},
                                                      {"ad_source", info.networkName},
                                                      {"ad_unit_name", info.adUnitId},
                                                      {"ad_format", format},
                                                      {"value", value},
                                                      {"currency", "USD"}});
    }
  } else {
    // Assigned, not added: `value` already includes the earlier pending amount.
    _tooSmallRevenuesKL[key] = value;
  }
  // Saved after every paid impression, so that sums still waiting survive a restart and are read
  // back in OnSdkInitialized.
  BVDataManager::SetKestrelRevenue(_tooSmallRevenuesKL);
}

// A null image is skipped, so a scene without one of the overlay images still works.
void AdsManager::SetVisible(sky::UIImage* image, bool visible) const {
  if (image) image->gameObject().SetActive(visible);
}

}  // namespace game
