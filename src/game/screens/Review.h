#pragma once
// The platform's in-app review flow, started by the rating screen. Sits on the game manager
// object, so a request outlives the rating screen that asked for it (it hides at once).

#include "engine/scene/Component.h"

namespace game {

class Review : public sky::Component {
 public:
  // Starts the review request.
  void RateReview();
  // Requests the review flow and, once it came back without an error, launches it and waits
  // for it to close. Any failure (no review service, a request or launch error) ends it quietly:
  // the player only ever sees the store's own dialog.
  sky::Sequence SendRequestSequence();
};

}  // namespace game
