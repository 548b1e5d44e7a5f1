#pragma once
// Test geometry: flat platforms as boxes (top face at the given height), for the core tests and
// as NavMeshSource components for scene tests.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace sky::testing {

// A platform `size` wide (x) and deep (z), 1 thick, its top at `top.y`, centred on top.x/z.
inline void AddPlatform(NavGeometry& g, const glm::vec3& top, const glm::vec2& size,
                        bool walkable = true) {
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), top - glm::vec3(0.0f, 0.5f, 0.0f));
  g.AddBox(m, glm::vec3(size.x * 0.5f, 0.5f, size.y * 0.5f), walkable);
}

// A crate standing on a platform whose top is at y = 0.
inline void AddCrate(NavGeometry& g, const glm::vec3& footCentre, const glm::vec3& size) {
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), footCentre + glm::vec3(0, size.y * 0.5f, 0));
  g.AddBox(m, size * 0.5f);
}

// Level geometry owned by a scene object: a box centred on the object, rotated and scaled with it.
class BoxSource : public Component, public NavMeshSource {
 public:
  glm::vec3 halfExtents{6.0f, 0.5f, 7.0f};
  void AppendNavGeometry(NavGeometry& out, bool walkable) const override {
    out.AddBox(transform().localToWorldMatrix(), halfExtents, walkable);
  }
};

}  // namespace sky::testing
