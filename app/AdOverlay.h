#pragma once
// Draws the desktop ad SDK's own test ads (full-screen ad with its countdown and close button,
// bottom banner) over the game, and gives them first pick of every touch while they are up.
// Lives as long as the scene; the ads survive scene loads.

#include <glm/vec2.hpp>

#include "engine/scene/Scene.h"
#include "engine/ui/UiMesh.h"

namespace sky {
class UiRenderer;
}

namespace sky::app {

class AdOverlay {
 public:
  explicit AdOverlay(Scene& scene);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Appends the ad's shapes and text for a `viewport`-pixel frame; nothing when no ad is up.
  void Build(UiMesh& mesh, glm::ivec2 viewport) const;

  // Hit tester priority: before the interface and the world.
  static constexpr int kPriority = -100;

 private:
  Scene& scene_;
  int token_ = 0;
};

}  // namespace sky::app
