/*
 * Computes positions along two kinds of path as pure functions of progress. The Make functions
 * work out lengths, directions and duration once; PointAt then needs nothing but a progress value,
 * which it clamps, so overshooting the end stays on the landing point.
 */
#include "game/player/SwingArc.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

constexpr float kTinyLength = 1e-4f;
constexpr float kHopLift = 0.6f;
constexpr float kHopLiftPerUnit = 0.05f;
constexpr float kMinHop = 0.35f;
constexpr int kLengthSamples = 16;
const glm::vec3 kDown(0.0f, -1.0f, 0.0f);

// `length` must be the length of `v`; a vector too short to divide by takes the fallback instead.
glm::vec3 DirectionOr(const glm::vec3& v, float length, const glm::vec3& fallback) {
  return length > kTinyLength ? v / length : fallback;
}

float SmoothStep(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// Turns `a` towards `b` by the fraction `t` of the angle between them (both unit vectors).
glm::vec3 TurnTowards(const glm::vec3& a, const glm::vec3& b, float t) {
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  // Nearly equal directions have a cross product too short to give a reliable axis, so they are
  // blended and normalized.
  if (cosine > 0.9999f) return glm::normalize(glm::mix(a, b, t));
  glm::vec3 axis = glm::cross(a, b);
  // Opposite directions: swing through the vertical plane that holds them.
  if (glm::length(axis) < kTinyLength) axis = glm::cross(a, glm::vec3(0.0f, 1.0f, 0.0f));
  // Here `a` itself is vertical, so its cross product with up vanishes as well; X is perpendicular
  // to it.
  if (glm::length(axis) < kTinyLength) axis = glm::vec3(1.0f, 0.0f, 0.0f);
  const float angle = std::acos(cosine) * t;
  return glm::angleAxis(angle, glm::normalize(axis)) * a;
}

}  // namespace

float SwingArc::RopeLengthAt(float progress) const {
  return glm::mix(fromLength, toLength, std::clamp(progress, 0.0f, 1.0f));
}

glm::vec3 SwingArc::PointAt(float progress) const {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  // Only the turn is eased: at progress 0.25 the direction has covered about 0.16 of its angle,
  // the rope 0.25 of its length change.
  return pivot + TurnTowards(fromDirection, toDirection, SmoothStep(t)) * RopeLengthAt(t);
}

SwingArc MakeSwingArc(const glm::vec3& pivot, const glm::vec3& from, const glm::vec3& to,
                      float speed, float minDuration) {
  SwingArc arc;
  arc.pivot = pivot;
  arc.fromLength = glm::distance(pivot, from);
  arc.toLength = glm::distance(pivot, to);
  arc.toDirection = DirectionOr(to - pivot, arc.toLength, kDown);
  // Needs toDirection set first, as its fallback: a take-off at the pivot then keeps one direction
  // throughout.
  arc.fromDirection = DirectionOr(from - pivot, arc.fromLength, arc.toDirection);
  float length = 0.0f;
  glm::vec3 last = arc.PointAt(0.0f);
  for (int i = 1; i <= kLengthSamples; ++i) {
    const glm::vec3 p = arc.PointAt(static_cast<float>(i) / kLengthSamples);
    length += glm::distance(last, p);
    last = p;
  }
  // The summed chords give the time: 10 units at speed 8 last 1.25 s. A speed of 0 or less gets
  // minDuration.
  arc.duration = std::max(minDuration, speed > 0.0f ? length / speed : minDuration);
  return arc;
}

glm::vec3 HopArc::PointAt(float progress) const {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  // 4t(1 - t) is 0 at both ends and 1 at the middle, so the apex is exactly `lift`.
  return glm::mix(from, to, t) + glm::vec3(0.0f, 4.0f * lift * t * (1.0f - t), 0.0f);
}

HopArc MakeHopArc(const glm::vec3& from, const glm::vec3& to, float speed) {
  const float length = glm::distance(from, to);
  const float duration = speed > 0.0f ? length / speed : kMinHop;
  // A hop of 10 units at speed 20 rises 0.6 + 0.5 = 1.1 and lasts 0.5 s.
  return {from, to, kHopLift + kHopLiftPerUnit * length, std::max(kMinHop, duration)};
}

}  // namespace game
