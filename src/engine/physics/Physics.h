#pragma once
// Scene-wide physics for game code: ray and sphere casts with layer masks, the layer collision
// matrix and gravity, on the current scene's physics system. Casts ignore triggers unless asked
// and, by default, the "Ignore Raycast" layer 2.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ref.h"

namespace sky {

class Collider;
class RigidBody;
class Transform;

inline constexpr uint32_t kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  // empty for a static collider
  Ref<Transform> transform;  // the body's transform, else the collider's
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

namespace Physics {

// Nearest hit within maxDistance along direction (need not be unit length). O(log n) + hits.
bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit = nullptr,
             float maxDistance = kInfiniteDistance, uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Ignore);
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                   float maxDistance = kInfiniteDistance,
                                   uint32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::Ignore);
// The same into a kept list (cleared first), for casts made every step: no heap once the
// list's capacity covers the hits.
void RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>* hits,
                float maxDistance = kInfiniteDistance, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);
// Nearest collider a sphere sweeps into; colliders overlapping the start are not reported.
bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit = nullptr,
                float maxDistance = kInfiniteDistance, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);

// Symmetric: colliders on layers a and b stop colliding (and stop reporting contacts). Lasts
// across scene loads.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

glm::vec3 gravity();
void SetGravity(glm::vec3 gravity);

}  // namespace Physics

}  // namespace sky
