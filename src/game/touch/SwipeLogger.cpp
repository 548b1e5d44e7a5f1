/*
 * Connects a static handler to the shared swipe channel and disconnects it when the component is
 * disabled.
 */
#include "game/touch/SwipeLogger.h"

#include "engine/core/Log.h"

namespace game {

void SwipeLogger::LogSwipe(const SwipeData& data) {
  sky::Log::Debug(
      sky::Str("Swipe in Direction: ",
               sky::EnumNames<SwipeDirection>::names[static_cast<int>(data.Direction)]));
}

void SwipeLogger::Awake() {
  // The token check here and in OnEnable keeps the two from connecting twice, which would log each
  // swipe double.
  if (!token_) token_ = SwipeDetector::OnSwipe.Connect(&SwipeLogger::LogSwipe);
}

void SwipeLogger::OnEnable() {
  // Shown again after a hide: listen again.
  if (!token_) token_ = SwipeDetector::OnSwipe.Connect(&SwipeLogger::LogSwipe);
}

void SwipeLogger::OnDisable() {
  SwipeDetector::OnSwipe.Disconnect(token_);
}

}  // namespace game
