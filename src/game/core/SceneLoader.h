#pragma once
// The loading screen: brings up the game scene and shows the progress on a fill bar.
//
// The engine loads a scene between two frames, so the background part of the load is the
// preparation of every prefab template (parsed and built once, a few per frame); the scene
// switch itself is the held-back activation that follows at 90 % progress.

#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class UIImage;
}

namespace game {

class SceneLoader : public sky::Component {
 public:
  sky::Ref<sky::UIImage> loadingSlider;
  // The scene that follows the loading scene.
  std::string nextScene = "Game";
  // Templates prepared per frame; more makes the load shorter and the frames longer.
  int prefabsPerFrame = 4;

  static void Describe(sky::FieldSet<SceneLoader>& f);

  // Bar fill for a load progress: progress / 0.9, full once only the activation is left.
  static float FillFor(float progress);
  // 0 at the start, 0.9 once every template is ready.
  float Progress() const;

  // Starts loading the next scene with its activation held back.
  void Start() override;
  // Fills the bar from the load progress and lets the scene take over once it is ready.
  void Update() override;

 private:
  std::vector<std::string> pending_;
  size_t prepared_ = 0;
  bool loading_ = false;
};

}  // namespace game
