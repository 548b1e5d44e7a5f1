#pragma once
// Scripted motion shared by the encounters: straight towards a goal by at most a step.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace game::motion {

// `from` moved towards `to` by at most `step`; exactly `to` when it is that close.
inline glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  if (distance <= step || distance <= 0.0f) return to;
  return from + delta * (step / distance);
}

}  // namespace game::motion
