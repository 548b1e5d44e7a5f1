#pragma once
// The root of one interface screen tree. Its rectangle is the screen measured in canvas units: a
// 1080x1920 portrait reference scaled to the real screen, matching its width, its height or a
// blend of the two (Canvas::matchWidthOrHeight, 0 = width, 1 = height, blended in log space so
// a screen twice as wide and half as tall scales by 1 at 0.5).
//
// Layout walks the tree once per call, parents before children, and is the drawing order too.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {

class RectTransform;

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher draws later (on top) and is touched first

  static void Describe(FieldSet<Canvas>& f);

  // Pixels per canvas unit for a screen of `screen` pixels. O(1).
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  float scaleFactor() const { return scaleFactor_; }

  // Lays out every active element under this canvas for a screen of `screen` pixels. O(elements).
  void Layout(glm::vec2 screen);
  // The elements of the last layout, in drawing order (this canvas's own element first).
  const std::vector<Ref<RectTransform>>& elements() const { return elements_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Inherited;
  void LayoutChildren(RectTransform& parent, const Inherited& from);

  std::vector<Ref<RectTransform>> elements_;
  float scaleFactor_ = 1.0f;
};

// Multiplies the alpha of everything under its object, and can make that subtree
// non-interactable (buttons and sliders ignore touches) or let touches pass through it.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Describe(FieldSet<CanvasGroup>& f);
};

}  // namespace sky
