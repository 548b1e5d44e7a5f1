#pragma once
// Evaluates every enabled Animator once per frame, after Update and the frame's sequences and
// before LateUpdate, so LateUpdate code (cameras, look-at helpers) sees this frame's pose.
// Animators find or add it themselves; add it at start-up with AnimatorSystem::Of when the first
// animator may be enabled from inside another system's hook.

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace sky {

class Animator;

class AnimatorSystem : public SceneSystem {
 public:
  // The scene's system, added on first use.
  static AnimatorSystem& Of(Scene& scene);

  void OnAfterUpdate() override;
  // One animation frame: `dt` for scaled animators, `unscaledDt` for those on real time. Cost:
  // per animator a sample of its current clip (two while blending) and the changed writes.
  void Step(float dt, float unscaledDt);

  // Registration, from the animators' OnEnable / OnDisable.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  int animatorCount() const;

 private:
  std::vector<Ref<Animator>> animators_;
  bool stepping_ = false;
  bool holes_ = false;
};

}  // namespace sky
