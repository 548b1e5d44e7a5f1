#pragma once
// Writes a debug line for every swipe while its object is shown.

#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"
#include "game/touch/SwipeDetector.h"

namespace game {

class SwipeLogger : public sky::Component {
 public:
  // "Swipe in Direction: Up" and so on.
  static void LogSwipe(const SwipeData& data);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::SignalToken token_;
};

}  // namespace game
