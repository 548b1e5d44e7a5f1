#include "game/platforms/IslandBounds.h"

#include <glm/common.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace game {

sky::Bounds IslandBounds(const sky::GameObject& platform, bool* found) {
  sky::Bounds box;
  *found = false;
  for (const sky::Collider* collider : platform.GetComponentsInChildren<sky::Collider>()) {
    if (collider->isTrigger || collider->gameObject().layer != kGroundLayer) continue;
    const sky::Bounds b = collider->bounds();
    if (b.max == b.min) continue;  // not live yet
    box.min = *found ? glm::min(box.min, b.min) : b.min;
    box.max = *found ? glm::max(box.max, b.max) : b.max;
    *found = true;
  }
  return box;
}

}  // namespace game
