#include "game/widgets/LevelSlider.h"

#include "engine/ui/UIImage.h"

namespace game {

void LevelSlider::Describe(sky::FieldSet<LevelSlider>& f) {
  f.Field("player", &LevelSlider::player)
      .Field("target", &LevelSlider::target)
      .Field("fill", &LevelSlider::fill)
      .Field("offset", &LevelSlider::offset);
}

float LevelSlider::Progress() const {
  return {};
}

void LevelSlider::Start() {}

void LevelSlider::Update() {}

}  // namespace game
