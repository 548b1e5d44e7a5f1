/*
 * Answers both review steps at once, running the callback before the call returns. Tokens count up
 * from 1, which leaves 0 to mean a flow that was never requested.
 */
#include "engine/services/InAppReview.h"

#include "engine/core/Log.h"

namespace sky {

void DesktopInAppReview::RequestReviewFlow(RequestDone done) {
  Log::Info("In-app review: review flow requested (desktop)");
  ReviewRequestResult result;
  result.flow.token = ++lastToken_;
  if (done) done(result);
}

void DesktopInAppReview::LaunchReviewFlow(ReviewFlow flow, LaunchDone done) {
  // After two requests, tokens 1 and 2 pass while 0 and 3 are refused.
  if (flow.token == 0 || flow.token > lastToken_) {
    Log::Warning("In-app review: launch with a review flow that was never requested");
    if (done) done("unknown review flow");
    return;
  }
  Log::Info("In-app review: the store's rating dialog would open here (desktop)");
  if (done) done({});
}

}  // namespace sky
