/*
 * Plays the part of an ad SDK whose every event is chosen by a test. Calls from the code under
 * test are appended to one ordered log, while the Fire methods update readiness and then emit the
 * event. Readiness and ad details live in maps that share the same format-and-unit key, and banner
 * visibility is kept by unit alone. Show calls leave their placement in the ad's template, so
 * events fired later carry it.
 */
#include "engine/services/doubles/AdSdkDouble.h"

#include "engine/core/Log.h"

namespace sky {

// The format is part of the key, so one unit id used as both interstitial and rewarded has two
// separate entries.
std::string AdSdkDouble::Key(AdFormat format, const std::string& adUnit) {
  return Str(AdFormatName(format), ":", adUnit);
}

// An empty adUnit matches every unit: after loads of "a" and "b", Count("LoadInterstitial") is 2
// and Count("LoadInterstitial", "a") is 1.
int AdSdkDouble::Count(std::string_view op, std::string_view adUnit) const {
  int n = 0;
  for (const Call& call : calls) {
    if (call.op == op && (adUnit.empty() || call.adUnit == adUnit)) ++n;
  }
  return n;
}

// A unit that was never shown or hidden counts as not visible, and asking adds no entry.
bool AdSdkDouble::BannerVisible(const std::string& adUnit) const {
  auto it = bannerVisible_.find(adUnit);
  return it != bannerVisible_.end() && it->second;
}

void AdSdkDouble::CompleteInitialize(AdSdkConfiguration configuration) {
  // Set before the callback runs, so a callback that asks IsInitialized() gets true.
  initialized = true;
  InitializedCallback done = std::move(pendingInitialize);
  // The slot is emptied before the call, so a callback that calls Initialize again keeps its new
  // pending callback, and a second completion does not run the old one.
  pendingInitialize = nullptr;
  if (done) done(configuration);
}

void AdSdkDouble::SetReady(AdFormat format, const std::string& adUnit, bool ready) {
  ready_[Key(format, adUnit)] = ready;
}

AdInfo& AdSdkDouble::Ad(AdFormat format, const std::string& adUnit) {
  // Defaults are filled in only on first use; later calls return the same entry with a test's
  // edits intact. The reference stays valid as more ads are added, because std::map does not move
  // its nodes.
  auto [it, added] = ads_.try_emplace(Key(format, adUnit));
  if (added) {
    it->second.adUnitId = adUnit;
    it->second.format = format;
    it->second.networkName = "TestNetwork";
    it->second.networkPlacement = "test_placement";
    it->second.creativeId = "creative-1";
  }
  return it->second;
}

void AdSdkDouble::FireLoaded(AdFormat format, const std::string& adUnit) {
  // Readiness changes before the event goes out, so a listener that checks it at once sees the new
  // state.
  SetReady(format, adUnit, true);
  EmitLoaded(Ad(format, adUnit));
}

void AdSdkDouble::FireLoadFailed(AdFormat format, const std::string& adUnit, AdError error) {
  // A failed load also clears readiness left by an earlier load of the same unit.
  SetReady(format, adUnit, false);
  EmitLoadFailed(format, adUnit, error);
}

void AdSdkDouble::FireDisplayed(AdFormat format, const std::string& adUnit) {
  SetReady(format, adUnit, false);
  EmitDisplayed(Ad(format, adUnit));
}

void AdSdkDouble::FireDisplayFailed(AdFormat format, const std::string& adUnit, AdError error) {
  // Readiness is left as it was; a test that wants the ad gone calls SetReady itself.
  EmitDisplayFailed(Ad(format, adUnit), error);
}

void AdSdkDouble::FireClicked(AdFormat format, const std::string& adUnit) {
  EmitClicked(Ad(format, adUnit));
}

void AdSdkDouble::FireHidden(AdFormat format, const std::string& adUnit) {
  EmitHidden(Ad(format, adUnit));
}

void AdSdkDouble::FireRewardReceived(const std::string& adUnit, AdReward reward) {
  EmitRewardReceived(Ad(AdFormat::Rewarded, adUnit), reward);
}

void AdSdkDouble::FireRevenuePaid(AdFormat format, const std::string& adUnit, double revenue) {
  // Works on a copy, so the revenue of one event does not stay in the template for the next.
  AdInfo paid = Ad(format, adUnit);
  paid.revenue = revenue;
  EmitRevenuePaid(paid);
}

void AdSdkDouble::Initialize(InitializedCallback done) {
  calls.push_back({"Initialize", {}, {}});
  pendingInitialize = std::move(done);
}

void AdSdkDouble::LoadInterstitial(const std::string& adUnit) {
  calls.push_back({"LoadInterstitial", adUnit, {}});
}

bool AdSdkDouble::IsInterstitialReady(const std::string& adUnit) const {
  auto it = ready_.find(Key(AdFormat::Interstitial, adUnit));
  return it != ready_.end() && it->second;
}

void AdSdkDouble::ShowInterstitial(const std::string& adUnit, const std::string& placement) {
  calls.push_back({"ShowInterstitial", adUnit, placement});
  // Showing does not consume the ad; it stays ready until FireDisplayed. An empty placement
  // replaces an earlier one.
  Ad(AdFormat::Interstitial, adUnit).placement = placement;
}

void AdSdkDouble::LoadRewarded(const std::string& adUnit) {
  calls.push_back({"LoadRewarded", adUnit, {}});
}

bool AdSdkDouble::IsRewardedReady(const std::string& adUnit) const {
  auto it = ready_.find(Key(AdFormat::Rewarded, adUnit));
  return it != ready_.end() && it->second;
}

void AdSdkDouble::ShowRewarded(const std::string& adUnit, const std::string& placement) {
  calls.push_back({"ShowRewarded", adUnit, placement});
  Ad(AdFormat::Rewarded, adUnit).placement = placement;
}

void AdSdkDouble::CreateBanner(const std::string& adUnit, BannerPosition position) {
  // Creating a banner does not show it: BannerVisible stays false until ShowBanner.
  calls.push_back({"CreateBanner", adUnit, {}});
}

void AdSdkDouble::SetBannerPlacement(const std::string& adUnit, const std::string& placement) {
  calls.push_back({"SetBannerPlacement", adUnit, placement});
  Ad(AdFormat::Banner, adUnit).placement = placement;
}

void AdSdkDouble::ShowBanner(const std::string& adUnit) {
  calls.push_back({"ShowBanner", adUnit, {}});
  bannerVisible_[adUnit] = true;
}

void AdSdkDouble::HideBanner(const std::string& adUnit) {
  calls.push_back({"HideBanner", adUnit, {}});
  bannerVisible_[adUnit] = false;
}

}  // namespace sky
