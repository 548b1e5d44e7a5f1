#pragma once
// Test doubles of the small platform services, and a scope that installs a full set of doubles
// into Services::Current() and puts the previous implementations back afterwards.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Haptics.h"
#include "engine/services/InAppReview.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/Services.h"
#include "engine/services/doubles/AdSdkDouble.h"

namespace sky {

class AnalyticsDouble final : public Analytics {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParam> params;
  };
  std::vector<Event> events;

  void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
    events.push_back({std::string(name), params});
  }
  // Events with that name.
  int Count(std::string_view name) const;
};

class AttributionDouble final : public Attribution {
 public:
  int starts = 0;
  void Start() override { ++starts; }
  bool Started() const override { return starts > 0; }
};

class HapticsDouble final : public Haptics {
 public:
  bool supported = true;
  std::vector<HapticPreset> played;  // only what a supported device would have played

  bool Supported() const override { return supported; }
  void Play(HapticPreset preset) override {
    if (supported) played.push_back(preset);
  }
};

// Holds each callback until the test answers it, so "wait for the request" can be observed.
class InAppReviewDouble final : public InAppReview {
 public:
  int requests = 0;
  std::vector<ReviewFlow> launches;

  void RequestReviewFlow(RequestDone done) override;
  void LaunchReviewFlow(ReviewFlow flow, LaunchDone done) override;
  // Answers the pending request (an empty error succeeds with a fresh flow). False if none.
  bool CompleteRequest(std::string error = {});
  // Answers the pending launch. False if none.
  bool CompleteLaunch(std::string error = {});

 private:
  RequestDone pendingRequest_;
  LaunchDone pendingLaunch_;
  uint64_t nextToken_ = 1;
};

class ReachabilityDouble final : public NetworkReachability {
 public:
  bool reachable = true;
  bool IsReachable() const override { return reachable; }
};

// Installs doubles of every service for the scope's lifetime.
class ScopedServiceDoubles {
 public:
  ScopedServiceDoubles();
  ~ScopedServiceDoubles();
  ScopedServiceDoubles(const ScopedServiceDoubles&) = delete;
  ScopedServiceDoubles& operator=(const ScopedServiceDoubles&) = delete;

  std::shared_ptr<AdSdkDouble> ads = std::make_shared<AdSdkDouble>();
  std::shared_ptr<AnalyticsDouble> analytics = std::make_shared<AnalyticsDouble>();
  std::shared_ptr<AttributionDouble> attribution = std::make_shared<AttributionDouble>();
  std::shared_ptr<HapticsDouble> haptics = std::make_shared<HapticsDouble>();
  std::shared_ptr<InAppReviewDouble> review = std::make_shared<InAppReviewDouble>();
  std::shared_ptr<ReachabilityDouble> network = std::make_shared<ReachabilityDouble>();

 private:
  Services previous_;
};

}  // namespace sky
