#pragma once
// Test fixture: a fresh scene stepped at a fixed 1/60 s, with touch injection.

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"

namespace sky::testing {

class SceneHarness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit SceneHarness(SceneSetup setup = {}) : scene_(std::make_unique<Scene>(std::move(setup))) {
    Random::InitState(1);
  }

  Scene& scene() { return *scene_; }

  // Steps n frames of 1/60 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene_->Frame(kFrame);
  }
  // Steps until `seconds` of real time have passed (rounded up to whole frames).
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  void TouchDown(glm::vec2 p) { scene_->input().Feed({TouchPhase::Down, p}); }
  void TouchMove(glm::vec2 p) { scene_->input().Feed({TouchPhase::Move, p}); }
  void TouchUp(glm::vec2 p) { scene_->input().Feed({TouchPhase::Up, p}); }

  GameObject* Create(const std::string& name, GameObject* parent = nullptr) {
    return scene_->CreateGameObject(name, parent ? &parent->transform() : nullptr);
  }

 private:
  std::unique_ptr<Scene> scene_;
};

}  // namespace sky::testing
