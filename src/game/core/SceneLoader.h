#pragma once
// The loading screen: brings up the game scene and shows the progress on a fill bar.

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

  static void Describe(sky::FieldSet<SceneLoader>& f);

  // Starts loading the next scene with its activation held back.
  void Start() override;
  // Fills the bar from the load progress and lets the scene take over once it is ready.
  void Update() override;
};

}  // namespace game
