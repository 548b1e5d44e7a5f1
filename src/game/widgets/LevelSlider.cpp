#include "game/widgets/LevelSlider.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/ui/UIImage.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace game {

void LevelSlider::Describe(sky::FieldSet<LevelSlider>& f) {
  f.Field("player", &LevelSlider::player)
      .Field("target", &LevelSlider::target)
      .Field("fill", &LevelSlider::fill)
      .Field("offset", &LevelSlider::offset);
}

float LevelSlider::Progress() const {
  sky::Transform* from = player.get();
  sky::Transform* to = target.get();
  if (!from || !to) return 0.0f;
  const float distance = glm::distance(from->position(), to->position());
  // No start distance (player already at the goal when the bar started): nothing left to go.
  if (totalDistance <= 0.0f) return distance <= 0.0f ? 1.0f : 0.0f;
  return std::max(1.0f - distance / totalDistance, 0.0f);
}

void LevelSlider::Start() {
  sky::Transform* from = player.get();
  sky::Transform* to = target.get();
  if (from && to) totalDistance = glm::distance(from->position(), to->position());
}

void LevelSlider::Update() {
  if (!GameContext::Of(*this).InPlay()) return;
  if (!player || !target) return;
  // The image keeps its fill within 0..1, so the small head start tops out at full.
  if (sky::UIImage* bar = fill.get()) bar->fillAmount = std::clamp(Progress() + 0.03f, 0.0f, 1.0f);
}

}  // namespace game
