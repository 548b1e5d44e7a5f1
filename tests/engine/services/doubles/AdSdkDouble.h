#pragma once
// A scripted ad SDK for tests: it records every call and raises exactly the events a test fires,
// in whatever order, so each callback sequence the publisher layer must survive can be played.
// It raises nothing on its own: Show* only records; Fire* raise events.

#include <map>
#include <string>
#include <vector>

#include "engine/services/AdSdk.h"

namespace sky {

class AdSdkDouble final : public AdSdk {
 public:
  struct Call {
    std::string op;  // the method name, e.g. "LoadInterstitial"
    std::string adUnit;
    std::string placement;
  };

  // --- What the code under test did.
  std::vector<Call> calls;
  std::string sdkKey;
  std::string userId;
  bool verbose = false;
  bool hasUserConsent = false;
  bool ageRestricted = false;
  bool initialized = false;
  float bannerHeight = 150;
  float tickedSeconds = 0;
  InitializedCallback pendingInitialize;  // held until CompleteInitialize

  // Calls of one operation, optionally for one ad unit.
  int Count(std::string_view op, std::string_view adUnit = {}) const;
  bool BannerVisible(const std::string& adUnit) const;

  // --- Scripting.
  // Runs the held Initialize callback with `configuration`; marks the SDK initialised.
  void CompleteInitialize(AdSdkConfiguration configuration = {});
  void SetReady(AdFormat format, const std::string& adUnit, bool ready);
  // The ad template events are raised with (network, creative, placement); editable.
  AdInfo& Ad(AdFormat format, const std::string& adUnit);

  // Loaded marks the ad ready; displayed consumes it. Nothing else changes state.
  void FireLoaded(AdFormat format, const std::string& adUnit);
  void FireLoadFailed(AdFormat format, const std::string& adUnit, AdError error = {204, "No fill"});
  void FireDisplayed(AdFormat format, const std::string& adUnit);
  void FireDisplayFailed(AdFormat format, const std::string& adUnit,
                         AdError error = {-24, "not ready"});
  void FireClicked(AdFormat format, const std::string& adUnit);
  void FireHidden(AdFormat format, const std::string& adUnit);
  void FireRewardReceived(const std::string& adUnit, AdReward reward = {"coins", 1});
  void FireRevenuePaid(AdFormat format, const std::string& adUnit, double revenue);

  // --- AdSdk.
  void SetSdkKey(std::string_view key) override { sdkKey = std::string(key); }
  void SetUserId(std::string_view id) override { userId = std::string(id); }
  void SetVerboseLogging(bool on) override { verbose = on; }
  void Initialize(InitializedCallback done) override;
  bool IsInitialized() const override { return initialized; }
  void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
  void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted = restricted; }
  void LoadInterstitial(const std::string& adUnit) override;
  bool IsInterstitialReady(const std::string& adUnit) const override;
  void ShowInterstitial(const std::string& adUnit, const std::string& placement = {}) override;
  void LoadRewarded(const std::string& adUnit) override;
  bool IsRewardedReady(const std::string& adUnit) const override;
  void ShowRewarded(const std::string& adUnit, const std::string& placement = {}) override;
  void CreateBanner(const std::string& adUnit, BannerPosition position) override;
  void SetBannerPlacement(const std::string& adUnit, const std::string& placement) override;
  void ShowBanner(const std::string& adUnit) override;
  void HideBanner(const std::string& adUnit) override;
  float BannerHeight() const override { return bannerHeight; }
  void ShowMediationDebugger() override { calls.push_back({"ShowMediationDebugger", {}, {}}); }
  void Tick(float realDeltaSeconds) override { tickedSeconds += realDeltaSeconds; }

 private:
  static std::string Key(AdFormat format, const std::string& adUnit);
  std::map<std::string, bool> ready_;
  std::map<std::string, bool> bannerVisible_;
  std::map<std::string, AdInfo> ads_;
};

}  // namespace sky
