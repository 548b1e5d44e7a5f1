#include "engine/navigation/SurfaceColliders.h"

#include "engine/navigation/NavGeometry.h"
#include "engine/scene/GameObject.h"

namespace sky {

// Filled in once the physics module's Collider component lands.
void AppendColliderGeometry(const GameObject&, NavGeometry&, bool) {}

}  // namespace sky
