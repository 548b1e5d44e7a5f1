#pragma once
// Draws one frame of the scene as the player sees it: the world through the main camera, the
// screens over it, then the test ads' overlay, and counts the draw calls of all three. The
// window app draws with GLES; a headless run with --draw-stats draws with no device, which
// batches and counts exactly the same.

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/scene/Scene.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"

namespace sky::app {

class AdOverlay;

class FrameDraws {
 public:
  FrameDraws(Scene& scene, const AdOverlay& ads, UiDeviceKind device);

  // Draws into a `viewport`-pixel target; returns the frame's draw calls. O(what is drawn).
  int Draw(glm::ivec2 viewport);
  // The most draw calls one frame has taken so far.
  int busiest() const { return busiest_; }
  // The most world triangles one frame has drawn so far.
  int64_t busiestTriangles() const { return busiestTriangles_; }

 private:
  Scene& scene_;
  const AdOverlay& ads_;
  std::unique_ptr<UiRenderer> ui_;
  UiMesh overlay_;  // reused from frame to frame
  int busiest_ = 0;
  int64_t busiestTriangles_ = 0;
};

}  // namespace sky::app
