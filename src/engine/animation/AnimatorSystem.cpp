/*
 * Runs the registered animators once per step, each on scaled or real time. Add and Remove may be
 * called from inside that walk, so the list never shrinks while stepping_ is set: Remove empties
 * the entry and sets holes_, and Step compacts the list at the end.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"

namespace sky {

AnimatorSystem& AnimatorSystem::Of(Scene& scene) {
  if (AnimatorSystem* system = scene.GetSystem<AnimatorSystem>()) return *system;
  return scene.AddSystem<AnimatorSystem>();
}

void AnimatorSystem::OnAfterUpdate() {
  Step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void AnimatorSystem::Step(float dt, float unscaledDt) {
  // Event handlers may enable or disable animators: removals leave holes until the walk ends,
  // and animators added during the walk start on the next frame.
  stepping_ = true;
  const size_t count = animators_.size();
  // Walks by index because an Add from a handler can reallocate the vector, which would invalidate
  // iterators.
  for (size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i].get();
    if (!animator) continue;
    animator->Evaluate(animator->unscaledTime ? unscaledDt : dt);
  }
  stepping_ = false;
  if (holes_) {
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
    holes_ = false;
  }
}

void AnimatorSystem::Add(Animator& animator) {
  const Ref<Animator> ref(animator);
  // A second entry for the same animator would evaluate it twice per frame.
  if (std::find(animators_.begin(), animators_.end(), ref) != animators_.end()) return;
  animators_.push_back(ref);
}

void AnimatorSystem::Remove(Animator& animator) {
  const Ref<Animator> ref(animator);
  auto it = std::find(animators_.begin(), animators_.end(), ref);
  if (it == animators_.end()) return;
  if (stepping_) {
    // Erasing here would shift later entries down by one, and the walk would skip the next
    // animator.
    it->reset();
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

int AnimatorSystem::animatorCount() const {
  // Skips holes, so the count is also right during a step.
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& a) { return bool(a); }));
}

}  // namespace sky
