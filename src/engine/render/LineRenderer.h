#pragma once
// A line through two or more points (aim guides, landing projections), a camera-facing ribbon
// whose colour runs from `startColor` to `endColor`. Points are world positions, or local to
// the object when `useWorldSpace` is false.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;
class Renderer;
class RenderSystem;

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  bool useWorldSpace = true;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  float width = 0.05f;

  static void Describe(FieldSet<LineRenderer>& f);

  int positionCount() const { return int(positions.size()); }
  // Grows or shrinks the point list (new points at the origin).
  void SetPositionCount(int count);
  // Ignored outside 0..positionCount-1.
  void SetPosition(int index, glm::vec3 position);
  glm::vec3 GetPosition(int index) const;
  // Both ends take the same colour.
  void SetColor(glm::vec4 color) { startColor = endColor = color; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  void Submit(Renderer& renderer);
  std::vector<glm::vec3> world_;  // scratch for local points, kept between frames
};

}  // namespace sky
