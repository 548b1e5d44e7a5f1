/*
 * Keeps one set of callbacks per ad format and passes each event to the matching one. The format
 * comes from the ad's info, or from an argument when a load failed and there is no ad to describe.
 * An event whose callback is unset does nothing.
 */
#include "engine/services/AdSdk.h"

namespace sky {
namespace {

// The enum value is the index into callbacks_, which has three elements; a fourth format needs a
// larger array.
int Slot(AdFormat format) {
  return static_cast<int>(format);
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::Banner:
      return "BANNER";
  }
  return "UNKNOWN";
}

void AdSdk::SetCallbacks(AdFormat format, AdCallbacks callbacks) {
  callbacks_[Slot(format)] = std::move(callbacks);
}

void AdSdk::EmitLoaded(const AdInfo& info) {
  // The local copy keeps the running function alive if the handler replaces this format's
  // callbacks.
  if (auto f = callbacks_[Slot(info.format)].onLoaded) f(info.adUnitId, info);
}

void AdSdk::EmitLoadFailed(AdFormat format, const std::string& adUnit, const AdError& error) {
  if (auto f = callbacks_[Slot(format)].onLoadFailed) f(adUnit, error);
}

void AdSdk::EmitDisplayed(const AdInfo& info) {
  if (auto f = callbacks_[Slot(info.format)].onDisplayed) f(info.adUnitId, info);
}

void AdSdk::EmitDisplayFailed(const AdInfo& info, const AdError& error) {
  if (auto f = callbacks_[Slot(info.format)].onDisplayFailed) f(info.adUnitId, info, error);
}

void AdSdk::EmitClicked(const AdInfo& info) {
  if (auto f = callbacks_[Slot(info.format)].onClicked) f(info.adUnitId, info);
}

void AdSdk::EmitHidden(const AdInfo& info) {
  if (auto f = callbacks_[Slot(info.format)].onHidden) f(info.adUnitId, info);
}

void AdSdk::EmitRewardReceived(const AdInfo& info, const AdReward& reward) {
  if (auto f = callbacks_[Slot(info.format)].onRewardReceived) f(info.adUnitId, reward, info);
}

void AdSdk::EmitRevenuePaid(const AdInfo& info) {
  if (auto f = callbacks_[Slot(info.format)].onRevenuePaid) f(info.adUnitId, info);
}

}  // namespace sky
