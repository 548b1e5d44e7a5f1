#pragma once
// Measures how the camera frames the fight, as a player sees it. On every play frame in which the
// player stands at its platform, the player, each live enemy of that platform (a grabbed or
// thrown ragdoll where its body is) and the roped body are projected through the main camera: the
// frame counts as framed when all of them are inside the screen and clear of the caption and
// banner bands the camera keeps free, and the smallest on-screen height of a standing enemy is
// kept. Runs
// as a scene system across reloads; the attempt recorder reads and resets it per attempt. Costs a
// few projections a frame.

#include "engine/scene/Scene.h"

namespace sky {
class Camera;
class GameObject;
}  // namespace sky

namespace game {

struct FramingFigures {
  int frames = 0;  // play frames measured (the player at its platform)
  int framed = 0;  // of those, frames with the player, every enemy and the held body in view
  float minEnemyHeight = 1.0f;  // smallest enemy height on screen, in shares of screen height
  double FramedShare() const { return frames > 0 ? static_cast<double>(framed) / frames : 1.0; }
};

class FramingProbe : public sky::SceneSystem {
 public:
  // Adds the probe to `scene`, or returns the one already there.
  static FramingProbe& Of(sky::Scene& scene);

  void OnAfterUpdate() override;

  const FramingFigures& figures() const { return figures_; }
  void Reset() { figures_ = {}; }

 private:
  // True when every collider of `enemy` (and of its body, when that hangs on a drag handle) is
  // inside the framed band; `height` gets its standing height on screen in shares of the screen
  // height.
  static bool EnemyInView(const sky::Camera& camera, const sky::GameObject& enemy, float* height);

  FramingFigures figures_;
};

}  // namespace game
