#pragma once
// The paths the player rides over a hook route's links. A swing on the rope: the player hangs from
// a pivot (the roped hook) and sweeps from where it left the ground (or the last hook) down and
// round to where it lands below the pivot, while the rope is reeled in from its length at take-off
// to its length at the landing. The direction swings ease in and out; the rope shortens evenly, so
// the path dips below the straight line between its ends and stays clear of the rim it leaves
// from. A hop: the drop off the last hook onto the next island, a parabola over the straight line.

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
  // Which way the body's up points at `p`: along the rope.
  glm::vec3 UpAt(const glm::vec3& p) const { return pivot - p; }
};

struct HopArc {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float lift = 0.0f;      // apex over the straight line
  float duration = 0.0f;  // seconds of game time

  glm::vec3 PointAt(float progress) const;
  glm::vec3 UpAt(const glm::vec3&) const { return {0.0f, 1.0f, 0.0f}; }
};

// The arc from `from` to `to` hanging from `pivot`, ridden at `speed` units per second along the
// path (at least `minDuration` seconds). A landing straight at the pivot hangs straight below it.
// Cost: a 16-point length estimate.
SwingArc MakeSwingArc(const glm::vec3& pivot, const glm::vec3& from, const glm::vec3& to,
                      float speed, float minDuration = 0.5f);
// The hop from `from` to `to` at `speed` units per second along the straight line: its apex rises
// 0.6 plus 0.05 per unit of the hop; it lasts at least 0.35 s.
HopArc MakeHopArc(const glm::vec3& from, const glm::vec3& to, float speed);

}  // namespace game
