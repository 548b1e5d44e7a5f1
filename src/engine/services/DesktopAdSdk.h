#pragma once
// The desktop stand-in for the ad mediation SDK: it serves its own test ads so every ad path of
// the game can be played through on a desktop. Loads take a while and fill with a set
// probability; a shown ad is a full-screen card with a countdown and a close button that the UI
// draws from Screen() and feeds with Tap(); each impression pays a small random revenue. It runs
// on real time through Tick, so it works while the game's time scale is 0. Nothing is sent
// anywhere.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/services/AdSdk.h"

namespace sky {

struct DesktopAdSetup {
  float initSeconds = 0.3f;            // until Initialize reports back
  float loadSeconds = 1.0f;            // until a load fills or fails
  float fillProbability = 0.9f;        // chance a load fills (0 = never, 1 = always)
  float interstitialSeconds = 5.0f;    // countdown before an interstitial can be closed
  float rewardedSeconds = 15.0f;       // watching time that earns the reward
  float bannerRefreshSeconds = 30.0f;  // a shown banner serves a new impression this often
  float bannerRetrySeconds = 10.0f;    // a banner that failed to load tries again after this
  double minRevenue = 0.00001;         // USD per impression, drawn log-uniformly in between
  double maxRevenue = 0.02;
  AdReward reward{"coins", 1};
  ConsentDialogState consent = ConsentDialogState::DoesNotApply;
  std::string countryCode;       // empty: from $LANG ("fr_FR.UTF-8" gives "FR"), else "US"
  uint32_t seed = 0x5EED;        // fill and revenue draws repeat for a seed
  glm::vec2 canvas{1080, 1920};  // the UI's reference canvas
  float bannerHeight = 150;      // canvas units; a phone banner is 50 dp
  // The network as the SDK sees it: loads fail with "No network" and a shown banner serves no
  // impressions while it answers false. Unset: always online.
  std::function<bool()> reachable;
};

class DesktopAdSdk final : public AdSdk {
 public:
  explicit DesktopAdSdk(DesktopAdSetup setup = {});

  void SetSdkKey(std::string_view key) override;
  void SetUserId(std::string_view userId) override { userId_ = std::string(userId); }
  void SetVerboseLogging(bool verbose) override { verbose_ = verbose; }
  void Initialize(InitializedCallback done) override;
  bool IsInitialized() const override { return initialized_; }
  void SetHasUserConsent(bool consent) override { consent_ = consent; }
  void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }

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
  float BannerHeight() const override;

  void ShowMediationDebugger() override;

  void Tick(float realDeltaSeconds) override;
  AdScreenView Screen() const override;
  BannerView Banner() const override;
  bool Tap(glm::vec2 point) override;

  // For the --ad-fill switch and tests; clamped to 0..1.
  void SetFillProbability(float probability);
  bool HasUserConsent() const { return consent_; }
  bool IsAgeRestrictedUser() const { return ageRestricted_; }
  const AdSdkConfiguration& Configuration() const { return configuration_; }

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Slot {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnit;
    State state = State::Idle;
    AdInfo ad;              // the creative that was loaded
    std::string placement;  // banners only
    BannerPosition position = BannerPosition::BottomCenter;
    bool visible = false;        // banners only
    uint64_t refreshTicket = 0;  // banners: only the latest scheduled refresh runs
  };
  struct Shown {
    std::string key;
    AdInfo ad;
    float elapsed = 0;
    bool rewardGiven = false;
  };
  // A scheduled step. The SDK's own steps name their slot (map nodes never move), so a retry or
  // refresh in play schedules without building a string or a heap-held closure.
  struct Timer {
    enum class Kind { Run, FinishLoad, RetryBanner, RefreshBanner };
    double due = 0;
    uint64_t order = 0;
    Kind kind = Kind::Run;
    Slot* slot = nullptr;
    uint64_t ticket = 0;        // RefreshBanner: runs only while it is the slot's latest
    std::function<void()> run;  // Run
  };

  Slot& SlotOf(AdFormat format, const std::string& adUnit);
  const Slot* FindSlot(AdFormat format, const std::string& adUnit) const;
  const Slot* VisibleBanner() const;
  void Load(AdFormat format, const std::string& adUnit);
  void FinishLoad(Slot& slot);
  void RetryBanner(Slot& slot);
  void RefreshBanner(Slot& slot, uint64_t ticket);
  void FailLoad(Slot& slot, const AdError& error);
  bool Online() const;
  bool IsReady(AdFormat format, const std::string& adUnit) const;
  void Show(AdFormat format, const std::string& adUnit, const std::string& placement);
  void ServeBannerImpression(Slot& banner);
  void ScheduleBannerRefresh(Slot& banner);
  void CloseShown();
  float ShownDuration() const;
  AdRect BannerRect(const Slot& banner) const;
  AdRect CloseRect() const;
  AdRect CardRect() const;
  double DrawRevenue();
  float DrawUnit();
  void After(float seconds, std::function<void()> run);
  void After(float seconds, Timer::Kind kind, Slot& slot, uint64_t ticket = 0);
  void RunDueTimers();
  void RunTimer(Timer& timer);
  // A line of the SDK's chatter, built only when the log would keep it.
  template <class... A>
  void Note(const A&... parts) const;

  DesktopAdSetup setup_;
  AdSdkConfiguration configuration_;
  std::string userId_;
  bool keyValid_ = false;
  bool verbose_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  bool consent_ = false;
  bool ageRestricted_ = false;
  uint32_t rng_;
  uint64_t creatives_ = 0;
  double now_ = 0;
  uint64_t timerOrder_ = 0;
  std::vector<Timer> timers_;
  std::map<std::string, Slot> slots_;
  std::optional<Shown> shown_;
};

}  // namespace sky
