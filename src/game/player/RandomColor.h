#pragma once
// Gives its object's renderer a colour of its own, drawn uniformly in hue, saturation and value
// within the set ranges (so that a crowd of the same prop does not look cloned).

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace game {

class RandomColor : public sky::Component {
 public:
  float hueMin = 0.0f;  // all in [0, 1]
  float hueMax = 1.0f;
  float saturationMin = 0.0f;
  float saturationMax = 1.0f;
  float valueMin = 0.0f;
  float valueMax = 1.0f;

  static void Describe(sky::FieldSet<RandomColor>& f);

  // One opaque colour from the ranges (reversed or out-of-range bounds are put in order first).
  glm::vec4 Draw() const;

  // Paints the object's renderer: its own material instance where there is a render system,
  // else the renderer's own tint.
  void Awake() override;
};

// Hue, saturation and value in [0, 1] as opaque RGB.
glm::vec4 HsvToRgb(float h, float s, float v);

}  // namespace game
