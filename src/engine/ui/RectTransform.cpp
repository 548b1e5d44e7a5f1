/*
 * Works out an element's rectangle from its parent's and names the layout fields for data.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace sky {

void RectTransform::Describe(FieldSet<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

// Example on one axis: in a parent 1000 wide, anchors 0 and 1, sizeDelta -40 and pivot 0.5 give a
// width of 960 and a pivot point at 500, so the left edge is 500 - 480 = 20.
UiRect RectTransform::Place(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  const glm::vec2 a0 = parent.min + anchorMin * parent.size;
  const glm::vec2 a1 = parent.min + anchorMax * parent.size;
  UiRect r;
  r.size = (a1 - a0) + sizeDelta;
  const glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
  r.min = pivotPoint - pivot * r.size;
  return r;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

Canvas* RectTransform::canvas() const {
  return canvas_.get();
}

}  // namespace sky
