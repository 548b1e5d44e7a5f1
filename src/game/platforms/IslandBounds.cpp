#include "game/platforms/IslandBounds.h"

#include <glm/common.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace game {

sky::Bounds IslandBounds(const sky::GameObject& platform, bool* found) {
  sky::Bounds box;
  *found = false;
  // Walked in place: the camera asks on every throw.
  platform.ForEachComponentInChildren<sky::Collider>([&](const sky::Collider* collider) {
    if (collider->isTrigger || collider->gameObject().layer != kGroundLayer) return;
    const sky::Bounds b = collider->bounds();
    if (b.max == b.min) return;  // not live yet
    box.min = *found ? glm::min(box.min, b.min) : b.min;
    box.max = *found ? glm::max(box.max, b.max) : b.max;
    *found = true;
  });
  return box;
}

}  // namespace game
