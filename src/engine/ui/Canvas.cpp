/*
 * Turns a canvas's tree of elements into rectangles, in canvas units and in pixels. Layout works
 * out the scale, fills in the root element, then LayoutChildren recurses, handing each level its
 * parent's map, alpha and touch flags with the element's own folded in. The results are written
 * into the RectTransforms, and elements_ records which ones were reached. That list is also how
 * the next Layout, or OnDisable, finds the laid-out marks it has to clear.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sky {

// Passed down by value from parent to child, so one sibling's scale or group never reaches the
// next. A layout point p shows at mapOffset + mapScale * p.
struct Canvas::Inherited {
  glm::vec2 mapOffset{0.0f};
  glm::vec2 mapScale{1.0f};
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

namespace {

// Alpha multiplies, so 0.5 inside 0.5 gives 0.25. The flags are ANDed: a group cannot switch back
// on what one above it switched off. A disabled group counts as none.
void ApplyGroup(const GameObject& object, float& alpha, bool& interactable, bool& blocks) {
  const CanvasGroup* group = object.GetComponent<CanvasGroup>();
  if (!group || !group->enabled()) return;
  alpha *= group->alpha;
  interactable = interactable && group->interactable;
  blocks = blocks && group->blocksRaycasts;
}

}  // namespace

namespace {

// Elements a copied canvas has room for: a floating label's few, a small panel's.
constexpr size_t kElementRoom = 8;

}  // namespace

Canvas::Canvas(const Canvas& other) : Component(other) {
  CopyFields(other);
  elements_.reserve(kElementRoom);
}

Canvas::Canvas(const Canvas& other, Room room) : Component(other), elements_(std::move(room)) {
  CopyFields(other);
  // Drops the previous instance's references but keeps the capacity they took up.
  elements_.clear();
}

Canvas::Room Canvas::TakeRoom() {
  Room room = std::move(elements_);
  elements_ = Room();
  return room;
}

// What the scene stores of a canvas; the last layout's list is its own, never copied.
void Canvas::CopyFields(const Canvas& other) {
  referenceResolution = other.referenceResolution;
  matchWidthOrHeight = other.matchWidthOrHeight;
  sortOrder = other.sortOrder;
  scaleFactor_ = other.scaleFactor_;
}

void Canvas::Describe(FieldSet<Canvas>& f) {
  f.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder);
}

void CanvasGroup::Describe(FieldSet<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // Layout divides by this result, and the logarithms need positive ratios, so an empty screen or
  // reference gives 1.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  // For a 2160x1920 screen, a 1080x1920 reference and match 0.5, the logs are 1 and 0, the blend
  // is 0.5 and the scale about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

void Canvas::Layout(glm::vec2 screen) {
  // Marks go first, so an element that has since been hidden or moved away does not keep an old
  // result; references that no longer resolve are skipped.
  for (const Ref<RectTransform>& old : elements_) {
    if (RectTransform* rt = old.get()) rt->laidOut_ = false;
  }
  elements_.clear();
  scaleFactor_ = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
  RectTransform* root = GetComponent<RectTransform>();
  if (!root) root = gameObject().AddComponent<RectTransform>();

  Inherited base;
  ApplyGroup(gameObject(), base.alpha, base.interactable, base.blocksRaycasts);
  // A 540x960 screen with the default reference has scale 0.5, which makes this rectangle
  // 1080x1920. The root's own local scale is not applied.
  root->rect_ = UiRect{glm::vec2(0.0f), screen / scaleFactor_};
  root->screenRect_ = UiRect{glm::vec2(0.0f), screen};
  root->mapOffset_ = base.mapOffset;
  root->mapScale_ = base.mapScale;
  root->alpha_ = base.alpha;
  root->interactable_ = base.interactable;
  root->blocksRaycasts_ = base.blocksRaycasts;
  root->pixelScale_ = scaleFactor_;
  root->laidOut_ = true;
  root->canvas_ = this;
  elements_.push_back(root);
  LayoutChildren(*root, base);
}

void Canvas::LayoutChildren(RectTransform& parent, const Inherited& from) {
  for (Transform* child : parent.transform().children()) {
    GameObject& object = child->gameObject();
    // Skipping the object skips its whole subtree, which then stays unmarked.
    if (!object.activeSelf()) continue;
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) continue;  // not part of the interface; neither is anything below it

    const UiRect layout = RectTransform::Place(parent.rect_, rt->anchorMin, rt->anchorMax,
                                               rt->pivot, rt->anchoredPosition, rt->sizeDelta);
    const glm::vec2 localScale(child->localScale().x, child->localScale().y);
    const glm::vec2 pivotPoint = layout.min + rt->pivot * layout.size;
    Inherited here = from;
    here.mapScale = from.mapScale * localScale;
    // Scaling by s about pivot c sends p to (c - s * c) + s * p, and the parent's map is applied
    // on top. With c = 100 and s = 2 the offset is -100: 100 stays put and 110 goes to 120.
    here.mapOffset = from.mapOffset + from.mapScale * (pivotPoint - localScale * pivotPoint);
    ApplyGroup(object, here.alpha, here.interactable, here.blocksRaycasts);

    glm::vec2 a = here.mapOffset + here.mapScale * layout.min;
    glm::vec2 b = here.mapOffset + here.mapScale * layout.max();
    // A negative scale swaps the corners, so they are sorted again to keep the size positive.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    rt->rect_ = layout;
    rt->screenRect_ = UiRect{lo * scaleFactor_, (hi - lo) * scaleFactor_};
    rt->mapOffset_ = here.mapOffset;
    rt->mapScale_ = here.mapScale;
    rt->alpha_ = here.alpha;
    rt->interactable_ = here.interactable;
    rt->blocksRaycasts_ = here.blocksRaycasts;
    // Follows the vertical scale only, without its sign, so a flipped element still gets a
    // positive value.
    rt->pixelScale_ = scaleFactor_ * std::abs(here.mapScale.y);
    rt->laidOut_ = true;
    rt->canvas_ = this;
    elements_.push_back(rt);
    LayoutChildren(*rt, here);
  }
}

void Canvas::OnEnable() {
  UISystem::Ensure(*gameObject().scene()).Add(*this);
}

void Canvas::OnDisable() {
  // No further layout may come to clear these marks once the canvas is off.
  for (const Ref<RectTransform>& old : elements_) {
    if (RectTransform* rt = old.get()) rt->laidOut_ = false;
  }
  elements_.clear();
  if (UISystem* ui = gameObject().scene()->GetSystem<UISystem>()) ui->Remove(*this);
}

}  // namespace sky
