#include "game/screens/Review.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace game {
namespace {

// Filled by the service's callbacks, which may come before the call returns or frames later,
// and may come after the scene (and the sequence waiting on them) is gone: shared, never a
// pointer into the sequence.
struct ReviewAnswer {
  bool done = false;
  std::string error;
  sky::ReviewFlow flow;
};

}  // namespace

void Review::RateReview() {
  StartSequence(SendRequestSequence());
}

sky::Sequence Review::SendRequestSequence() {
  // Held for the whole flow: the service must not go while it still owes an answer.
  std::shared_ptr<sky::InAppReview> manager = sky::Services::Current().review;
  if (!manager) co_return;

  auto request = std::make_shared<ReviewAnswer>();
  manager->RequestReviewFlow([request](const sky::ReviewRequestResult& result) {
    request->error = result.error;
    request->flow = result.flow;
    request->done = true;
  });
  while (!request->done) co_await sky::NextFrame();
  if (!request->error.empty()) {
    sky::Log::Debug(sky::Str("Review: no review flow (", request->error, ")"));
    co_return;
  }

  auto launch = std::make_shared<ReviewAnswer>();
  manager->LaunchReviewFlow(request->flow, [launch](const std::string& error) {
    launch->error = error;
    launch->done = true;
  });
  while (!launch->done) co_await sky::NextFrame();
  if (!launch->error.empty())
    sky::Log::Debug(sky::Str("Review: the review flow failed (", launch->error, ")"));
}

}  // namespace game
