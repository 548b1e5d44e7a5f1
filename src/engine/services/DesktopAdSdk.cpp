/*
 * Simulates an ad SDK with a slot per ad unit, a list of timers and at most one full-screen ad.
 * Loads, banner retries and refreshes are queued as timers, and nothing queued fires until Tick
 * advances the clock. A slot goes from idle to loading to ready; full-screen ads go on to showing
 * and return to idle when closed, while a banner stays ready and refreshes. Fill and revenue are
 * drawn from a seeded generator, and results reach the game through the Emit functions of the base
 * class.
 */
#include "engine/services/DesktopAdSdk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace sky {
namespace {

constexpr const char* kNetwork = "Desktop Test Network";

// Error codes in the style of mediation SDKs: negative for the SDK's own refusals.
constexpr int kNoFill = 204;
constexpr int kNoNetwork = -1009;  // what mediation SDKs report for a load without network
constexpr int kNotInitialised = -1;
constexpr int kNotReady = -24;
constexpr int kAlreadyShowing = -23;

// The format is part of the key, so the same ad unit id used for two formats gets two slots.
std::string Key(AdFormat format, const std::string& adUnit) {
  return Str(AdFormatName(format), ":", adUnit);
}

// Mediation keys are 86-character tokens of letters, digits, '-' and '_'.
bool LooksLikeSdkKey(std::string_view key) {
  if (key.size() != 86) return false;
  return std::all_of(key.begin(), key.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// "fr_FR.UTF-8" -> "FR"; anything without a region gives "US".
std::string CountryFromLocale() {
  const char* lang = std::getenv("LANG");
  const std::string_view value = lang ? lang : "";
  const size_t underscore = value.find('_');
  // Two characters must follow the underscore: "fr_FR" has size 5 and underscore 2, so 2 + 3 fits,
  // while "fr_F" has size 4 and falls back to "US".
  if (underscore == std::string_view::npos || underscore + 3 > value.size()) return "US";
  std::string country(value.substr(underscore + 1, 2));
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (char& c : country) c = char(std::toupper(static_cast<unsigned char>(c)));
  return std::isalpha(static_cast<unsigned char>(country[0])) &&
                 std::isalpha(static_cast<unsigned char>(country[1]))
             ? country
             : "US";
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

DesktopAdSdk::DesktopAdSdk(DesktopAdSetup setup) : setup_(std::move(setup)), rng_(setup_.seed) {
  // A xorshift generator that starts at zero yields zero forever, so a zero seed is swapped for a
  // fixed one.
  if (rng_ == 0) rng_ = 0x5EED;
  timers_.reserve(16);  // a load, a retry and a refresh per ad unit, and the start-up
  // Goes through the setter so that the value from the setup is checked in the same way as a later
  // change.
  SetFillProbability(setup_.fillProbability);
  configuration_.consentDialogState = setup_.consent;
  configuration_.countryCode =
      setup_.countryCode.empty() ? CountryFromLocale() : setup_.countryCode;
}

void DesktopAdSdk::SetFillProbability(float probability) {
  // NaN and infinity become 0, which means no load is filled; finite values are clamped, so 1.5
  // becomes 1.
  setup_.fillProbability = std::isfinite(probability) ? std::clamp(probability, 0.0f, 1.0f) : 0;
}

void DesktopAdSdk::SetSdkKey(std::string_view key) {
  keyValid_ = LooksLikeSdkKey(key);
}

template <class... A>
void DesktopAdSdk::Note(const A&... parts) const {
  const LogLevel level = verbose_ ? LogLevel::Info : LogLevel::Debug;
  // Checked before the parts are joined, so a disabled level costs no string building.
  if (!Log::Enabled(level)) return;
  Log::Write(level, Str("Ad SDK (desktop): ", parts...));
}

void DesktopAdSdk::Initialize(InitializedCallback done) {
  if (initializing_ || initialized_) {
    Log::Warning("Ad SDK (desktop): Initialize called twice; the second call is ignored");
    return;
  }
  // A malformed key is only noted; initialisation goes on regardless.
  if (!keyValid_) {
    Note("the SDK key is not an 86-character token; a phone build would refuse it");
  }
  // Set before the delay, so a second call during start-up is refused as well as one after it.
  initializing_ = true;
  After(setup_.initSeconds, [this, done = std::move(done)] {
    initializing_ = false;
    initialized_ = true;
    Note("initialised, country ", configuration_.countryCode);
    if (done) done(configuration_);
    // Picks up banners created before initialisation finished. A banner that `done` creates has
    // already begun loading, because initialized_ is set by then, and the idle test skips it.
    for (auto& [key, slot] : slots_) {
      if (slot.format == AdFormat::Banner && slot.state == State::Idle) {
        Load(AdFormat::Banner, slot.adUnit);
      }
    }
  });
}

// Finds the slot or creates it on first use. Timers keep the address of the returned slot, so
// slots must not be erased or moved while a timer is pending.
DesktopAdSdk::Slot& DesktopAdSdk::SlotOf(AdFormat format, const std::string& adUnit) {
  if (const Slot* found = FindSlot(format, adUnit)) return const_cast<Slot&>(*found);
  Slot& slot = slots_[Key(format, adUnit)];
  slot.format = format;
  slot.adUnit = adUnit;
  return slot;
}

// A scan over the few slots (one per ad unit) instead of a keyed lookup: no key string to build.
const DesktopAdSdk::Slot* DesktopAdSdk::FindSlot(AdFormat format, const std::string& adUnit) const {
  for (const auto& [key, slot] : slots_) {
    if (slot.format == format && slot.adUnit == adUnit) return &slot;
  }
  return nullptr;
}

// Starts a load for any format. An empty id or a missing initialisation fails at once, inside this
// call and without creating a slot. A slot that is not idle is left alone and raises no event, so
// a caller that repeats a load gets one result for the pair.
void DesktopAdSdk::Load(AdFormat format, const std::string& adUnit) {
  if (adUnit.empty()) {
    EmitLoadFailed(format, adUnit, {kNotReady, "empty ad unit id"});
    return;
  }
  if (!initialized_) {
    EmitLoadFailed(format, adUnit, {kNotInitialised, "SDK not initialised"});
    return;
  }
  Slot& slot = SlotOf(format, adUnit);
  if (slot.state != State::Idle) {
    Note(AdFormatName(format), " ", adUnit, ": load ignored, already loading, ready or shown");
    return;
  }
  slot.state = State::Loading;
  Note(AdFormatName(format), " ", adUnit, ": loading");
  After(setup_.loadSeconds, Timer::Kind::FinishLoad, slot);
}

void DesktopAdSdk::FinishLoad(Slot& slot) {
  if (slot.state != State::Loading) return;
  // The network is tested before the fill draw, so an offline load does not use up a random
  // number.
  if (!Online()) return FailLoad(slot, {kNoNetwork, "No network"});
  // The draw is at least 0 and below 1, so a probability of 1 always fills and 0 never does. With
  // 0.8, a draw of 0.79 fills and 0.8 does not.
  if (DrawUnit() >= setup_.fillProbability) return FailLoad(slot, {kNoFill, "No fill"});
  slot.state = State::Ready;
  slot.ad = AdInfo{};
  slot.ad.adUnitId = slot.adUnit;
  slot.ad.format = slot.format;
  slot.ad.networkName = kNetwork;
  slot.ad.networkPlacement = Str("desktop_", Lower(AdFormatName(slot.format)));
  slot.ad.placement = slot.placement;
  slot.ad.creativeId = Str("desktop-", ++creatives_);
  Note(AdFormatName(slot.format), " ", slot.adUnit, ": loaded ", slot.ad.creativeId);
  EmitLoaded(slot.ad);
  // A banner shown before its ad arrived gets its first impression here, since ShowBanner returns
  // early while the slot is not ready.
  if (slot.format == AdFormat::Banner && slot.visible) {
    ServeBannerImpression(slot);
    ScheduleBannerRefresh(slot);
  }
}

void DesktopAdSdk::FailLoad(Slot& slot, const AdError& error) {
  // Idle is set before the event is raised, so a failure handler can start another load straight
  // away.
  slot.state = State::Idle;
  Note(AdFormatName(slot.format), " ", slot.adUnit, ": ", error.message);
  if (slot.format == AdFormat::Banner)
    After(setup_.bannerRetrySeconds, Timer::Kind::RetryBanner, slot);
  EmitLoadFailed(slot.format, slot.adUnit, error);
}

// The slot may have been reloaded since the retry was queued, for example by the failure handler;
// the retry then has nothing to do.
void DesktopAdSdk::RetryBanner(Slot& slot) {
  if (slot.state == State::Idle) Load(slot.format, slot.adUnit);
}

bool DesktopAdSdk::Online() const {
  // Without a reachability function the network counts as present.
  return !setup_.reachable || setup_.reachable();
}

bool DesktopAdSdk::IsReady(AdFormat format, const std::string& adUnit) const {
  const Slot* slot = FindSlot(format, adUnit);
  return slot && slot->state == State::Ready;
}

void DesktopAdSdk::LoadInterstitial(const std::string& adUnit) {
  Load(AdFormat::Interstitial, adUnit);
}

bool DesktopAdSdk::IsInterstitialReady(const std::string& adUnit) const {
  return IsReady(AdFormat::Interstitial, adUnit);
}

void DesktopAdSdk::ShowInterstitial(const std::string& adUnit, const std::string& placement) {
  Show(AdFormat::Interstitial, adUnit, placement);
}

void DesktopAdSdk::LoadRewarded(const std::string& adUnit) {
  Load(AdFormat::Rewarded, adUnit);
}

bool DesktopAdSdk::IsRewardedReady(const std::string& adUnit) const {
  return IsReady(AdFormat::Rewarded, adUnit);
}

void DesktopAdSdk::ShowRewarded(const std::string& adUnit, const std::string& placement) {
  Show(AdFormat::Rewarded, adUnit, placement);
}

// Shows a loaded full-screen ad. Each refusal raises display failed with an info holding only the
// unit, format and placement asked for, and leaves the slot as it was.
void DesktopAdSdk::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
  const Slot* found = FindSlot(format, adUnit);
  AdInfo failed;
  failed.adUnitId = adUnit;
  failed.format = format;
  failed.placement = placement;
  if (!initialized_) return EmitDisplayFailed(failed, {kNotInitialised, "SDK not initialised"});
  if (shown_) return EmitDisplayFailed(failed, {kAlreadyShowing, "another ad is on screen"});
  if (!found || found->state != State::Ready) {
    return EmitDisplayFailed(failed, {kNotReady, "the ad is not ready"});
  }
  Slot& slot = SlotOf(format, adUnit);
  slot.state = State::Showing;
  Shown shown;
  // The slot is remembered by key, and CloseShown looks it up again to make it idle.
  shown.key = Key(format, adUnit);
  shown.ad = slot.ad;
  // Placement and revenue are set on the shown copy, so they belong to this impression and the
  // slot's own ad is unchanged.
  shown.ad.placement = placement;
  shown.ad.revenue = DrawRevenue();
  // Stored before the events are raised: a handler that tries to show another ad is refused as
  // already showing. The events use the local copy, which stays valid even if a handler closes the
  // ad.
  shown_ = shown;
  Note(AdFormatName(format), " ", adUnit, ": shown, revenue ", shown.ad.revenue);
  EmitDisplayed(shown.ad);
  EmitRevenuePaid(shown.ad);
}

float DesktopAdSdk::ShownDuration() const {
  if (!shown_) return 0;
  return shown_->ad.format == AdFormat::Rewarded ? setup_.rewardedSeconds
                                                 : setup_.interstitialSeconds;
}

// Ends the full-screen ad. It is moved out, shown_ is cleared and the slot made idle before hidden
// is raised, so the handler can load the next ad or show another that is ready. Closing a rewarded
// ad early raises hidden without a reward.
void DesktopAdSdk::CloseShown() {
  if (!shown_) return;
  const Shown shown = std::move(*shown_);
  shown_.reset();
  auto it = slots_.find(shown.key);
  if (it != slots_.end()) it->second.state = State::Idle;
  Note(AdFormatName(shown.ad.format), " ", shown.ad.adUnitId, ": hidden");
  EmitHidden(shown.ad);
}

void DesktopAdSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
  Slot& banner = SlotOf(AdFormat::Banner, adUnit);
  banner.position = position;
  if (initialized_) Load(AdFormat::Banner, adUnit);  // otherwise loaded once initialised
}

void DesktopAdSdk::SetBannerPlacement(const std::string& adUnit, const std::string& placement) {
  Slot& banner = SlotOf(AdFormat::Banner, adUnit);
  // Two copies are kept: the slot's placement is applied to ads loaded later, and the ad's own
  // covers the one already loaded.
  banner.placement = placement;
  banner.ad.placement = placement;
}

void DesktopAdSdk::ShowBanner(const std::string& adUnit) {
  Slot& banner = SlotOf(AdFormat::Banner, adUnit);
  // Showing a visible banner again must not count another impression or restart its refresh delay.
  if (banner.visible) return;
  banner.visible = true;
  if (banner.state != State::Ready) return;
  ServeBannerImpression(banner);
  ScheduleBannerRefresh(banner);
}

void DesktopAdSdk::HideBanner(const std::string& adUnit) {
  // Uses a plain lookup, so hiding an unknown banner does not create a slot, which would make
  // BannerHeight reserve space.
  Slot* banner = const_cast<Slot*>(FindSlot(AdFormat::Banner, adUnit));
  if (!banner) return;
  banner->visible = false;
  ++banner->refreshTicket;  // cancels the pending refresh
}

// Revenue goes on a copy, so each impression gets its own draw and the banner's stored ad keeps no
// amount.
void DesktopAdSdk::ServeBannerImpression(Slot& banner) {
  AdInfo impression = banner.ad;
  impression.revenue = DrawRevenue();
  EmitRevenuePaid(impression);
}

// Taking a new ticket makes every earlier refresh timer of this banner stale. If showing takes
// ticket 1, hiding raises it to 2 and showing again takes 3, the timer carrying 1 does nothing
// when it fires and only the one carrying 3 refreshes.
void DesktopAdSdk::ScheduleBannerRefresh(Slot& banner) {
  const uint64_t ticket = ++banner.refreshTicket;
  After(setup_.bannerRefreshSeconds, Timer::Kind::RefreshBanner, banner, ticket);
}

void DesktopAdSdk::RefreshBanner(Slot& slot, uint64_t ticket) {
  if (slot.refreshTicket != ticket || !slot.visible) return;
  // An offline banner keeps showing what it has and serves nothing until the network is back.
  if (Online()) {
    slot.ad.creativeId = Str("desktop-", ++creatives_);
    EmitLoaded(slot.ad);
    ServeBannerImpression(slot);
  }
  // Queued again even when offline, so refreshing picks up by itself once the network returns.
  ScheduleBannerRefresh(slot);
}

// Any banner slot reserves the height, whether hidden, loading or ready; without one the height is
// 0.
float DesktopAdSdk::BannerHeight() const {
  for (const auto& [key, slot] : slots_) {
    if (slot.format == AdFormat::Banner) return setup_.bannerHeight;
  }
  return 0;
}

const DesktopAdSdk::Slot* DesktopAdSdk::VisibleBanner() const {
  for (const auto& [key, slot] : slots_) {
    if (slot.format == AdFormat::Banner && slot.visible && slot.state == State::Ready) {
      return &slot;
    }
  }
  return nullptr;
}

void DesktopAdSdk::ShowMediationDebugger() {
  std::string units;
  for (const auto& [key, slot] : slots_) {
    // Indexed by the slot's state value, so the names must stay in the order of the State enum.
    static constexpr const char* kStates[] = {"idle", "loading", "ready", "on screen"};
    units += Str("; ", key, " ", kStates[int(slot.state)], slot.visible ? " (visible)" : "");
  }
  Log::Info(Str("Ad SDK (desktop) mediation debugger: ", initialized_ ? "initialised" : "starting",
                ", consent ", consent_ ? "yes" : "no", ", age restricted ",
                ageRestricted_ ? "yes" : "no", ", country ", configuration_.countryCode, ", fill ",
                setup_.fillProbability, units));
}

void DesktopAdSdk::Tick(float realDeltaSeconds) {
  // A negative or non-finite delta counts as 0, so the clock never runs backwards and NaN cannot
  // get into the timers.
  const float dt = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
  now_ += dt;
  if (shown_) {
    shown_->elapsed += dt;
    const bool earned = shown_->ad.format == AdFormat::Rewarded && !shown_->rewardGiven &&
                        shown_->elapsed >= setup_.rewardedSeconds;
    if (earned) {
      // Set before the event so that the reward is given once per showing, however many ticks
      // follow.
      shown_->rewardGiven = true;
      EmitRewardReceived(shown_->ad, setup_.reward);
    }
  }
  RunDueTimers();
}

// The square sits at the top right. On a canvas 1080 wide its left edge is 1080 - 120 - 48 = 912
// and its top 48 + 72 = 120.
AdRect DesktopAdSdk::CloseRect() const {
  constexpr float kSize = 120, kMargin = 48;
  return {{setup_.canvas.x - kSize - kMargin, kMargin + 72}, {kSize, kSize}};
}

AdRect DesktopAdSdk::CardRect() const {
  const glm::vec2 c = setup_.canvas;
  // On a 1080 x 1920 canvas the card runs from y 384 to 1440, clear of the close button, which
  // ends at 240.
  return {{c.x * 0.08f, c.y * 0.2f}, {c.x * 0.84f, c.y * 0.55f}};
}

AdRect DesktopAdSdk::BannerRect(const Slot& banner) const {
  // With y pointing down, a bottom banner starts one banner height above the canvas's lower edge.
  const float y =
      banner.position == BannerPosition::TopCenter ? 0.0f : setup_.canvas.y - setup_.bannerHeight;
  return {{0, y}, {setup_.canvas.x, setup_.bannerHeight}};
}

AdScreenView DesktopAdSdk::Screen() const {
  AdScreenView view;
  if (!shown_) return view;
  const bool rewarded = shown_->ad.format == AdFormat::Rewarded;
  view.shown = true;
  view.format = shown_->ad.format;
  view.title = rewarded ? "Test rewarded video" : "Test interstitial";
  // Rounded up, so 0 appears only when the time has fully run out: a 5 second ad at 4.2 seconds
  // still shows 1.
  view.secondsLeft = int(std::ceil(std::max(0.0f, ShownDuration() - shown_->elapsed)));
  // A rewarded ad can be closed at any time, at the cost of the reward; an interstitial only after
  // its countdown.
  view.closeEnabled = rewarded || view.secondsLeft == 0;
  if (rewarded) {
    view.message = shown_->rewardGiven
                       ? "Reward earned - close to collect"
                       : Str("Reward in ", view.secondsLeft, " s - closing now gives nothing");
  } else {
    view.message =
        view.closeEnabled ? "Close to continue" : Str("Close in ", view.secondsLeft, " s");
  }
  view.closeButton = CloseRect();
  view.body = CardRect();
  return view;
}

BannerView DesktopAdSdk::Banner() const {
  BannerView view;
  const Slot* banner = VisibleBanner();
  if (!banner) return view;
  view.shown = true;
  view.rect = BannerRect(*banner);
  view.text = Str("Test banner - ", kNetwork);
  return view;
}

bool DesktopAdSdk::Tap(glm::vec2 point) {
  if (shown_) {
    // Hit testing uses the same view that is drawn, so the button reacts only while it is shown as
    // enabled.
    const AdScreenView view = Screen();
    if (view.closeEnabled && view.closeButton.Contains(point)) {
      CloseShown();
    } else if (view.body.Contains(point)) {
      EmitClicked(shown_->ad);
    }
    return true;
  }
  const Slot* banner = VisibleBanner();
  if (!banner || !BannerRect(*banner).Contains(point)) return false;
  EmitClicked(banner->ad);
  return true;
}

float DesktopAdSdk::DrawUnit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits and divides by 2^24. A float holds 24 bits exactly, so the result cannot
  // round up to 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

double DesktopAdSdk::DrawRevenue() {
  // The floor keeps the logarithm finite for a zero or negative minimum, and hi is never below lo.
  const double lo = std::max(setup_.minRevenue, 1e-9);
  const double hi = std::max(setup_.maxRevenue, lo);
  // Spreads the draws evenly over the logarithm, so small amounts are as likely as large ones in
  // proportion: between 0.001 and 0.1, a draw of 0.5 gives 0.01.
  return std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * double(DrawUnit()));
}

void DesktopAdSdk::After(float seconds, std::function<void()> run) {
  Timer timer;
  // A negative or NaN delay becomes 0, which is due at the next tick at the latest.
  timer.due = now_ + std::max(0.0f, seconds);
  timer.order = timerOrder_++;
  timer.run = std::move(run);
  timers_.push_back(std::move(timer));
}

// Queues slot work as a kind and a pointer, so no function object is built; the ticket matters
// only to banner refreshes.
void DesktopAdSdk::After(float seconds, Timer::Kind kind, Slot& slot, uint64_t ticket) {
  Timer timer;
  timer.due = now_ + std::max(0.0f, seconds);
  timer.order = timerOrder_++;
  timer.kind = kind;
  timer.slot = &slot;
  timer.ticket = ticket;
  timers_.push_back(std::move(timer));
}

void DesktopAdSdk::RunTimer(Timer& timer) {
  switch (timer.kind) {
    case Timer::Kind::Run:
      if (timer.run) timer.run();
      return;
    case Timer::Kind::FinishLoad:
      return FinishLoad(*timer.slot);
    case Timer::Kind::RetryBanner:
      return RetryBanner(*timer.slot);
    case Timer::Kind::RefreshBanner:
      return RefreshBanner(*timer.slot, timer.ticket);
  }
}

void DesktopAdSdk::RunDueTimers() {
  // Timers that fire schedule new ones; those wait for the next tick, so a zero delay can never
  // spin here.
  const uint64_t cutoff = timerOrder_;
  while (true) {
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->order >= cutoff || it->due > now_) continue;
      // Picks the earliest due time, and for equal times the timer queued first. After one long
      // tick, timers due at 2 and 1 seconds still run as 1, then 2.
      if (due == timers_.end() || it->due < due->due ||
          (it->due == due->due && it->order < due->order)) {
        due = it;
      }
    }
    if (due == timers_.end()) return;
    // Moved out and erased before it runs, because the callback may add timers and so reallocate
    // the vector. The search then starts afresh for the same reason.
    Timer timer = std::move(*due);
    timers_.erase(due);
    RunTimer(timer);
  }
}

}  // namespace sky
