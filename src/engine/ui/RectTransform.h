#pragma once
// Where an interface element sits inside its parent's rectangle: anchors (fractions of the
// parent, (0,0) top-left, (1,1) bottom-right), a pivot (fraction of the element itself), an
// offset of the pivot from the anchor point and a size added to the anchors' span, all in canvas
// units. The canvas lays every element out before touches, overlaps and drawing are worked out;
// the results are read here. The object's Transform local scale (x, y) scales the element and
// its children about the pivot, as a scale tween does.

#include <glm/vec2.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace sky {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  static void Describe(FieldSet<RectTransform>& f);
  // Its layout results are rewritten by every layout: an instance pool may rebuild it in place.
  static constexpr bool kPoolable = true;

  // The layout rectangle of an element inside `parent` (canvas units, before any scale). O(1).
  static UiRect Place(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

  // Stretches the element over its whole parent.
  void Stretch();

  // Results of the last layout pass. An element outside any active canvas has laidOut() false.
  bool laidOut() const { return laidOut_; }
  const UiRect& rect() const { return rect_; }              // canvas units, unscaled
  const UiRect& screenRect() const { return screenRect_; }  // pixels, scale included
  float alpha() const { return alpha_; }                    // product of the groups above
  bool interactable() const { return interactable_; }       // no group above forbids it
  bool blocksRaycasts() const { return blocksRaycasts_; }   // no group above lets touches by
  // Canvas units to pixels, the element's own scale included (text and corner sizes).
  float pixelScale() const { return pixelScale_; }
  Canvas* canvas() const;

 private:
  friend class Canvas;
  UiRect rect_;
  UiRect screenRect_;
  glm::vec2 mapOffset_{0.0f};  // canvas units: visual = mapOffset_ + mapScale_ * layout
  glm::vec2 mapScale_{1.0f};
  float alpha_ = 1.0f;
  float pixelScale_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool laidOut_ = false;
  Ref<Canvas> canvas_;
};

}  // namespace sky
