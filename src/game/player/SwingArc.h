#pragma once
// The path of a swing on the rope: the player hangs from a pivot (the roped hook) and sweeps from
// where it left the ground (or the last hook) down and round to where it lands below the pivot,
// while the rope is reeled in from its length at take-off to its length at the landing. The
// direction swings ease in and out; the rope shortens evenly, so the path dips below the straight
// line between its ends and stays clear of the rim it leaves from.

#include <glm/glm.hpp>

namespace game {

struct SwingArc {
  glm::vec3 pivot{0.0f};
  glm::vec3 fromDirection{0.0f, -1.0f, 0.0f};  // unit, pivot to take-off
  glm::vec3 toDirection{0.0f, -1.0f, 0.0f};    // unit, pivot to landing
  float fromLength = 0.0f;                     // rope length at take-off
  float toLength = 0.0f;                       // rope length at the landing
  float duration = 0.0f;                       // seconds of game time

  // Point of the path at `progress` in [0, 1].
  glm::vec3 PointAt(float progress) const;
  // Rope length at `progress` in [0, 1].
  float RopeLengthAt(float progress) const;
};

// The arc from `from` to `to` hanging from `pivot`, ridden at `speed` units per second along the
// path (at least `minDuration` seconds). A landing straight at the pivot hangs straight below it.
// Cost: a 16-point length estimate.
SwingArc MakeSwingArc(const glm::vec3& pivot, const glm::vec3& from, const glm::vec3& to,
                      float speed, float minDuration = 0.5f);

}  // namespace game
