#pragma once
// The scene's frame clock: scaled game time, unscaled real time, and the fixed physics step with
// its accumulator. Owned by the Scene; game code reads it through `Time` (Time.h).

#include <cstdint>

namespace sky {

struct ClockSetup {
  double fixedDeltaTime = 0.02;
  int maxFixedStepsPerFrame = 5;    // more would spiral on a slow device; the rest is dropped
  double maxDeltaTime = 1.0 / 3.0;  // a long stall (debugger, load) counts as this much
};

class Clock {
 public:
  explicit Clock(ClockSetup setup = {}) : setup_(setup) {}

  // Starts a frame that took `realSeconds`; returns the number of fixed steps it owes.
  int BeginFrame(double realSeconds);
  // Marks the start and end of one fixed step (deltaTime reads the fixed step inside).
  void BeginFixedStep();
  void EndFixedStep();

  double deltaTime() const { return inFixedStep_ ? setup_.fixedDeltaTime : deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedDeltaTime() const { return setup_.fixedDeltaTime; }
  double fixedTime() const { return fixedTime_; }
  double timeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // How far the frame is between the last fixed step and the next one, in [0, 1): for drawing
  // interpolated physics bodies.
  double fixedInterpolation() const { return accumulator_ / setup_.fixedDeltaTime; }

 private:
  ClockSetup setup_;
  double timeScale_ = 1.0;
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  uint64_t frameCount_ = 0;
  uint64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace sky
