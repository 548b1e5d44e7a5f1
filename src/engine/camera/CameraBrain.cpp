/*
 * Keeps weak references to the registered cameras in the order they were added and looks for the
 * live one afresh on each call, so a changed priority takes effect at the next step. Step
 * remembers which camera it last ran and makes a different one snap before updating it.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/time/Time.h"

namespace sky {

CameraBrain& CameraBrain::Of(Scene& scene) {
  if (CameraBrain* brain = scene.GetSystem<CameraBrain>()) return *brain;
  return scene.AddSystem<CameraBrain>();
}

void CameraBrain::OnLateUpdate() {
  Step(Time::deltaTime());
}

void CameraBrain::Step(float dt) {
  VirtualCamera* camera = live();
  if (!camera) return;
  if (lastLive_.get() != camera) {
    camera->SnapToTargets();
    lastLive_ = camera;
  }
  camera->UpdateCamera(dt);
}

VirtualCamera* CameraBrain::live() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : cameras_) {
    VirtualCamera* c = ref.get();
    // With >= a later entry wins a tie: priorities 10, 20, 20 pick the third.
    if (c && (!best || c->priority >= best->priority)) best = c;
  }
  return best;
}

void CameraBrain::Shake(float amplitude, float duration) {
  if (VirtualCamera* camera = live()) camera->Shake(amplitude, duration);
}

void CameraBrain::Add(VirtualCamera& camera) {
  const Ref<VirtualCamera> ref(camera);
  // Erasing first moves a camera that is added again to the back.
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), ref), cameras_.end());
  cameras_.push_back(ref);
}

void CameraBrain::Remove(VirtualCamera& camera) {
  const Ref<VirtualCamera> ref(camera);
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                [&](const Ref<VirtualCamera>& c) { return c == ref || !c; }),
                 cameras_.end());
}

}  // namespace sky
