/*
 * Computes the drawn colour, unclamped, using the alpha stored by layout.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/ui/RectTransform.h"

namespace sky {

glm::vec4 UIGraphic::FinalColor(const RectTransform& rt) const {
  glm::vec4 c = color * tint;
  c.a *= rt.alpha();
  return c;
}

}  // namespace sky
