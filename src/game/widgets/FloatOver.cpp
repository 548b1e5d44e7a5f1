#include "game/widgets/FloatOver.h"

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"

namespace game {

void FloatOver::Describe(sky::FieldSet<FloatOver>& f) {
  f.Field("body", &FloatOver::body)
      .Field("height", &FloatOver::height)
      .Field("reach", &FloatOver::reach);
}

void FloatOver::LateUpdate() {
  const sky::Transform* over = body.get();
  if (!over) return;  // a hint without a body stays where the scene put it
  const glm::vec3 at = over->position();
  transform().SetPosition(at + glm::vec3(0.0f, height, 0.0f));
  const Player* player = GameManager::LevelPlayer();
  ShowParts(player && glm::distance(player->transform().position(), at) <= reach);
}

// The hint's own object is switched by whoever shows the hint; only its parts are switched here.
void FloatOver::ShowParts(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  for (sky::Transform* part : transform().children()) part->gameObject().SetActive(shown);
}

}  // namespace game
