#pragma once
// The platform's in-app review flow: request a review flow, then launch it with what the request
// returned. Either step can fail; the game then just carries on. Both answer through callbacks on
// the main thread, possibly before the call returns. Desktop: DesktopInAppReview (logs); tests:
// InAppReviewDouble.

#include <cstdint>
#include <functional>
#include <string>

namespace sky {

// What a successful request hands to the launch. Opaque to the game.
struct ReviewFlow {
  uint64_t token = 0;
};

struct ReviewRequestResult {
  std::string error;  // empty on success
  ReviewFlow flow;
};

class InAppReview {
 public:
  using RequestDone = std::function<void(const ReviewRequestResult&)>;
  using LaunchDone = std::function<void(const std::string& error)>;  // empty error: it ran

  virtual ~InAppReview() = default;
  virtual void RequestReviewFlow(RequestDone done) = 0;
  virtual void LaunchReviewFlow(ReviewFlow flow, LaunchDone done) = 0;
};

class DesktopInAppReview final : public InAppReview {
 public:
  void RequestReviewFlow(RequestDone done) override;
  // Fails for a flow this object did not hand out.
  void LaunchReviewFlow(ReviewFlow flow, LaunchDone done) override;

 private:
  uint64_t lastToken_ = 0;
};

}  // namespace sky
