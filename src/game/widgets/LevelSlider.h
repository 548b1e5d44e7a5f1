#pragma once
// The level progress bar: how far the player has come towards the finish platform.

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class UIImage;
}

namespace game {

class LevelSlider : public sky::Component {
 public:
  sky::Ref<sky::Transform> player;
  sky::Ref<sky::Transform> target;
  sky::Ref<sky::UIImage> fill;
  glm::vec3 offset{0.0f};
  float totalDistance = 0.0f;

  static void Describe(sky::FieldSet<LevelSlider>& f);

  // 1 at the target, 0 at (or beyond) the start distance.
  float Progress() const;

  // Start distance between player and target.
  void Start() override;
  // Bar fill from the progress while in play.
  void Update() override;
};

}  // namespace game
