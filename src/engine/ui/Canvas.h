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

  Canvas() = default;
  // A copy has no elements yet, but room for a small screen's, taken now (a clone allocates
  // anyway), so that its first layouts in play do not grow the list.
  Canvas(const Canvas& other);
  // The element list's buffer, handed from a spent instance to its re-armed self by the instance
  // pool (ComponentType.h): a pooled canvas never grows it again.
  using Room = std::vector<Ref<RectTransform>>;
  Canvas(const Canvas& other, Room room);
  Room TakeRoom();

  static void Describe(FieldSet<Canvas>& f);
  // Its state is its fields and the last layout's list: an instance pool may rebuild it in place.
  static constexpr bool kPoolable = true;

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
  void CopyFields(const Canvas& other);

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
