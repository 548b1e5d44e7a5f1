#pragma once
// Picks the live virtual camera (the highest priority among the enabled ones; on a tie, the one
// enabled last) and runs it once per frame after LateUpdate, so it frames where everything ended
// up this frame. A camera that becomes live starts by snapping to its targets.
// Virtual cameras find or add it themselves; add it at start-up with CameraBrain::Of when the
// first one may be enabled from inside another system's hook.

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace sky {

class VirtualCamera;

class CameraBrain : public SceneSystem {
 public:
  static CameraBrain& Of(Scene& scene);

  void OnLateUpdate() override;
  // One camera frame of `dt` seconds of game time (time scale 0 holds the camera still).
  void Step(float dt);

  // The camera that drives the view now; null when none is enabled. O(cameras).
  VirtualCamera* live() const;
  // Shakes the live camera (VirtualCamera::Shake); nothing when there is none.
  void Shake(float amplitude, float duration);

  // Registration, from the cameras' OnEnable / OnDisable.
  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  Ref<VirtualCamera> lastLive_;
};

}  // namespace sky
