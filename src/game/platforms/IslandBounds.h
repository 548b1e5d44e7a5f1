#pragma once
// The walkable island of a platform as a world box: what the camera keeps a roped thing framed
// over and what the framing probe counts as "still over the island".

#include "engine/physics/PhysicsTypes.h"

namespace sky {
class GameObject;
}

namespace game {

// The ground layer: the walkable tops that the nav mesh and the landing test see.
constexpr int kGroundLayer = 9;

// Union of the solid ground-layer colliders under `platform`; `found` is false (and the box
// empty) when it has none live. O(colliders under the platform).
sky::Bounds IslandBounds(const sky::GameObject& platform, bool* found);

}  // namespace game
