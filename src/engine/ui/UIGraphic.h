#pragma once
// Something an interface element draws (an image or a text label), tinted by its colour, the
// look of a button on the same object and the alpha of the groups above it.

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace sky {

class RectTransform;
class UiMesh;

class UIGraphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Touches on this graphic stop here instead of reaching the world (modal backgrounds).
  bool raycastTarget = false;
  // A shown image that covers the whole screen is a backdrop and stops touches even without
  // `raycastTarget`; set this on a full-screen flash drawn over the play (a hit tint).
  bool passTouches = false;
  // Set by a button's normal / pressed / disabled look; multiplies `color`.
  glm::vec4 tint{1.0f};

  // Colour as drawn: colour times tint, alpha times the groups' alpha.
  glm::vec4 FinalColor(const RectTransform& rt) const;
  // Appends this graphic's triangles for its laid-out element. O(vertices drawn).
  virtual void Build(UiMesh& mesh, const RectTransform& rt) const = 0;
};

template <class T>
void DescribeGraphic(FieldSet<T>& f) {
  f.Field("color", &UIGraphic::color)
      .Field("raycastTarget", &UIGraphic::raycastTarget)
      .Field("passTouches", &UIGraphic::passTouches);
}

}  // namespace sky
