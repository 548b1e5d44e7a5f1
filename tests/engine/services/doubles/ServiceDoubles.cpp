/*
 * Counts logged events, holds review callbacks until a test answers them, and swaps a full set of
 * doubles into Services::Current() for one scope.
 */
#include "engine/services/doubles/ServiceDoubles.h"

namespace sky {

int AnalyticsDouble::Count(std::string_view name) const {
  int n = 0;
  for (const Event& event : events) n += event.name == name ? 1 : 0;
  return n;
}

void InAppReviewDouble::RequestReviewFlow(RequestDone done) {
  ++requests;
  pendingRequest_ = std::move(done);
}

void InAppReviewDouble::LaunchReviewFlow(ReviewFlow flow, LaunchDone done) {
  launches.push_back(flow);
  pendingLaunch_ = std::move(done);
}

bool InAppReviewDouble::CompleteRequest(std::string error) {
  if (!pendingRequest_) return false;
  RequestDone done = std::move(pendingRequest_);
  // Cleared before the callback runs, so a new request made from inside it stays pending.
  pendingRequest_ = nullptr;
  ReviewRequestResult result;
  result.error = std::move(error);
  // Tokens start at 1 and advance on success only: success, failure, success gives 1, none, 2.
  if (result.error.empty()) result.flow.token = nextToken_++;
  done(result);
  return true;
}

bool InAppReviewDouble::CompleteLaunch(std::string error) {
  if (!pendingLaunch_) return false;
  LaunchDone done = std::move(pendingLaunch_);
  pendingLaunch_ = nullptr;
  done(error);
  return true;
}

// previous_ is copied before the body overwrites the current set, so the destructor can restore
// it.
ScopedServiceDoubles::ScopedServiceDoubles() : previous_(Services::Current()) {
  Services::Current() = Services{ads, analytics, attribution, haptics, review, network};
}

ScopedServiceDoubles::~ScopedServiceDoubles() {
  Services::Current() = previous_;
}

}  // namespace sky
