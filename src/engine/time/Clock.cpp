#include "engine/time/Clock.h"

#include <algorithm>

namespace sky {

int Clock::BeginFrame(double realSeconds) {
  realSeconds = std::clamp(realSeconds, 0.0, setup_.maxDeltaTime);
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  unscaledTime_ += realSeconds;
  deltaTime_ = realSeconds * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
  // Small epsilon so that 1/60 s frames owe a step exactly every 1.2 frames, not one late.
  int steps = static_cast<int>((accumulator_ + 1e-9) / setup_.fixedDeltaTime);
  if (steps > setup_.maxFixedStepsPerFrame) {
    steps = setup_.maxFixedStepsPerFrame;
    accumulator_ = steps * setup_.fixedDeltaTime;
  }
  return steps;
}

void Clock::BeginFixedStep() {
  inFixedStep_ = true;
  accumulator_ = std::max(0.0, accumulator_ - setup_.fixedDeltaTime);
  fixedTime_ += setup_.fixedDeltaTime;
  ++fixedStepCount_;
}

void Clock::EndFixedStep() {
  inFixedStep_ = false;
}

}  // namespace sky
