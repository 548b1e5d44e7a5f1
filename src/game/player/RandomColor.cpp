/*
 * Draws a random colour once, when the component wakes, and paints the object's mesh renderer with
 * it. Hue, saturation and value are picked independently from their ranges, then converted to RGB.
 * Without a renderer nothing is drawn or changed.
 */
#include "game/player/RandomColor.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"

namespace game {
namespace {

float Between(float a, float b) {
  // Bounds of 1.2 and 0.4 become the range 0.4 to 1.
  const float lo = std::clamp(std::min(a, b), 0.0f, 1.0f);
  const float hi = std::clamp(std::max(a, b), 0.0f, 1.0f);
  return sky::Random::Range(lo, hi);
}

}  // namespace

glm::vec4 HsvToRgb(float h, float s, float v) {
  // Hue 1 gives 6, which fmod wraps to sector 0, the same red as hue 0; unwrapped it would reach
  // the default case as magenta. Only hue is clamped here, so s and v must arrive within [0, 1].
  const float sector = std::fmod(std::clamp(h, 0.0f, 1.0f) * 6.0f, 6.0f);
  const int i = static_cast<int>(sector);
  // Hue 0.25 gives sector 1.5, so i is 1 and f 0.5; at full s and v that returns (0.5, 1, 0).
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return {v, t, p, 1.0f};
    case 1:
      return {q, v, p, 1.0f};
    case 2:
      return {p, v, t, 1.0f};
    case 3:
      return {p, q, v, 1.0f};
    case 4:
      return {t, p, v, 1.0f};
    default:
      return {v, p, q, 1.0f};
  }
}

void RandomColor::Describe(sky::FieldSet<RandomColor>& f) {
  f.Field("hueMin", &RandomColor::hueMin)
      .Field("hueMax", &RandomColor::hueMax)
      .Field("saturationMin", &RandomColor::saturationMin)
      .Field("saturationMax", &RandomColor::saturationMax)
      .Field("valueMin", &RandomColor::valueMin)
      .Field("valueMax", &RandomColor::valueMax);
}

glm::vec4 RandomColor::Draw() const {
  const float h = Between(hueMin, hueMax);
  const float s = Between(saturationMin, saturationMax);
  const float v = Between(valueMin, valueMax);
  return HsvToRgb(h, s, v);
}

void RandomColor::Awake() {
  sky::MeshRenderer* renderer = GetComponent<sky::MeshRenderer>();
  if (!renderer) return;
  const glm::vec4 colour = Draw();
  if (sky::Material* own = renderer->instanceMaterial()) {
    own->color = colour;
    // White tint leaves the drawn colour to the material alone.
    renderer->color = glm::vec4(1.0f);
    return;
  }
  renderer->color = colour;
}

}  // namespace game
