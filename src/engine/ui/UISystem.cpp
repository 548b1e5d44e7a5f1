#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/InPlaceSort.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UITrigger2D.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"

namespace sky {

namespace {

// Elements never laid out have no usable rectangle, and hidden ones must neither draw, catch
// touches nor trigger.
bool Live(const RectTransform& rt) {
  return rt.laidOut() && rt.gameObject().activeInHierarchy();
}

// A screen's backdrop: an image over the whole screen. Its own colour may be clear (a screen
// that only dims the world a little is still a screen).
bool IsBackdrop(const UIGraphic& g, const RectTransform& rt) {
  if (g.passTouches || !dynamic_cast<const UIImage*>(&g)) return false;
  const UiRect r = rt.screenRect();
  constexpr float kSlack = 1.0f;  // pixels lost to rounding in the layout
  // On a 1080 pixel wide screen a right edge at 1079.4 still counts as covering it, one at 1078.5
  // does not.
  return r.min.x <= kSlack && r.min.y <= kSlack &&
         r.max().x >= static_cast<float>(Screen::width()) - kSlack &&
         r.max().y >= static_cast<float>(Screen::height()) - kSlack;
}

// Whether an element stops touches: buttons and sliders (interactable or greyed out), graphics
// marked as touch targets and full-screen backdrops, under groups that do not let touches pass.
bool StopsTouches(const RectTransform& rt) {
  if (!rt.blocksRaycasts()) return false;
  for (const auto& c : rt.gameObject().components()) {
    // A disabled component is skipped, unlike a button whose interactable flag is off, which still
    // swallows the touch.
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<const UIButton*>(c.get()) || dynamic_cast<const UISlider*>(c.get()))
      return true;
    auto* g = dynamic_cast<const UIGraphic*>(c.get());
    if (g && (g->raycastTarget || IsBackdrop(*g, rt))) return true;
  }
  return false;
}

// Turns what an element just drew by its own z rotation and its parents', each about its own
// pivot. Layout and touches stay axis-aligned: rotation is for looks (a spinner, a tilted badge).
void ApplyRotations(UiMesh& mesh, size_t first, const RectTransform& rt) {
  // Nothing was added from `first` on, so there is nothing to turn.
  if (first == mesh.vertices().size()) return;
  // Goes from the element outwards. Each pivot comes from the unrotated layout, so the inner turn
  // must be applied before an outer one moves that pivot along with the picture.
  for (const Transform* t = &rt.transform(); t; t = t->parent()) {
    const auto* e = t->gameObject().GetComponent<RectTransform>();
    if (!e || !e->laidOut()) break;
    const float angle = glm::roll(t->localRotation());
    // Skips only this level; a parent further up may still be turned.
    if (std::abs(angle) < 1e-5f) continue;
    const UiRect r = e->screenRect();
    // The pivot is a fraction of the rectangle: min (100, 100), size (40, 20) and pivot (0.5, 0.5)
    // turn about (120, 110).
    mesh.Rotate(first, r.min + e->pivot * r.size, angle);
  }
}

}  // namespace

UISystem::UISystem(Scene& scene) : scene_(scene) {
  // Floating labels come and go in play: room for the screens and a handful of them, so that
  // the first label shown does not grow the list.
  canvases_.reserve(kCanvasRoom);
  hitToken_ = scene_.input().AddHitTester(kHitTesterPriority, [this](glm::vec2 p) {
    TouchHit hit;
    hit.blocked = ElementAt(p) != nullptr;
    return hit;
  });
}

UISystem::~UISystem() {
  scene_.input().RemoveHitTester(hitToken_);
}

UISystem& UISystem::Ensure(Scene& scene) {
  if (UISystem* ui = scene.GetSystem<UISystem>()) return *ui;
  return scene.AddSystem<UISystem>(scene);
}

void UISystem::Add(Canvas& canvas) {
  // Adding a canvas twice keeps one entry; a second would draw and test its elements twice.
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end()) {
    canvases_.emplace_back(canvas);
  }
}

void UISystem::Remove(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UISystem::Layout() {
  // Dead references go first because the comparison below dereferences both sides.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // Stability keeps canvases of equal sortOrder in their existing order, so overlapping ones do
  // not swap places between frames.
  StableSortInPlace(
      canvases_.begin(), canvases_.end(),
      [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortOrder < b->sortOrder; });
  const glm::vec2 screen(Screen::width(), Screen::height());
  for (const Ref<Canvas>& c : canvases_) {
    // A canvas inside another canvas is laid out as part of the outer one.
    const Transform* parent = c->transform().parent();
    if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
    c->Layout(screen);
  }
}

RectTransform* UISystem::ElementAt(glm::vec2 p) {
  Layout();
  for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
    const auto& elements = (*c)->elements();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      RectTransform* rt = e->get();
      if (rt && Live(*rt) && rt->screenRect().Contains(p) && StopsTouches(*rt)) return rt;
    }
  }
  return nullptr;
}

void UISystem::OnBeforeUpdate() {
  HandleTouch();
}

// A touch is bound to its target on the way down: later frames only follow pressed_ and dragging_,
// and sliding onto another element never activates that one.
void UISystem::HandleTouch() {
  const TouchInput& input = scene_.input();
  const glm::vec2 p = input.position();
  if (input.down()) {
    pressed_.reset();
    dragging_.reset();
    // A touch taken by a tester asked before the interface (a full-screen ad) is not ours.
    RectTransform* hit = input.takenByPriority() < kHitTesterPriority ? nullptr : ElementAt(p);
    touchOnUi_ = hit != nullptr;
    if (hit) {
      if (UIButton* b = hit->GetComponent<UIButton>(); b && b->IsInteractable()) pressed_ = b;
      if (UISlider* s = hit->GetComponent<UISlider>(); s && s->IsInteractable()) {
        dragging_ = s;
        s->SetFromScreenX(p.x);
      }
    }
  } else if (input.held() || input.up()) {
    // The touch-down path gets its layout from ElementAt; later frames need their own before the
    // rectangles are tested.
    Layout();
  }
  UIButton* button = pressed_.get();
  if (button) {
    const RectTransform* rt = button->GetComponent<RectTransform>();
    // Recomputed each frame, so sliding off the button releases its look and sliding back presses
    // it again. The value on the last frame decides whether there is a click.
    button->pressed_ = rt && Live(*rt) && rt->screenRect().Contains(p) && button->IsInteractable();
  }
  // There is no rectangle test: a drag goes on outside the slider, and SetFromScreenX clamps it to
  // the ends. The first frame was already handled above.
  if (UISlider* s = dragging_.get(); s && input.held() && !input.down() && s->IsInteractable()) {
    s->SetFromScreenX(p.x);
  }
  if (!input.up()) return;
  touchOnUi_ = false;
  pressed_.reset();
  dragging_.reset();
  if (!button) return;
  const bool click = button->pressed_;
  // All press state is cleared before Click, which can run arbitrary handlers.
  button->pressed_ = false;
  if (click) button->Click();
}

void UISystem::OnLateUpdate() {
  Layout();
  CheckTriggers();
}

// Either side may be null once its object is destroyed. Both lists are updated before any signal,
// and the signals need both sides because each passes the other by reference.
void UISystem::ReportExit(UITrigger2D* a, UITrigger2D* b) {
  if (a)
    std::erase_if(a->overlapping_, [&](const Ref<UITrigger2D>& r) { return !r || r.get() == b; });
  if (b)
    std::erase_if(b->overlapping_, [&](const Ref<UITrigger2D>& r) { return !r || r.get() == a; });
  if (a && b) {
    a->onExit_.value.Raise(*b);
    b->onExit_.value.Raise(*a);
  }
}

void UISystem::CheckTriggers() {
  // Raw pointers are enough here because the list is rebuilt on each check; pairs kept between
  // checks use Refs.
  triggers_.clear();
  for (const Ref<Canvas>& c : canvases_) {
    for (const Ref<RectTransform>& e : c->elements()) {
      RectTransform* rt = e.get();
      if (!rt || !Live(*rt)) continue;
      UITrigger2D* t = rt->GetComponent<UITrigger2D>();
      if (t && t->isActiveAndEnabled()) triggers_.push_back(t);
    }
  }
  // Being in triggers_ proves that an element is shown, enabled and has a RectTransform, so the
  // lookups after it can be dereferenced.
  const auto overlapNow = [&](UITrigger2D* a, UITrigger2D* b) {
    const bool liveA = std::find(triggers_.begin(), triggers_.end(), a) != triggers_.end();
    const bool liveB = std::find(triggers_.begin(), triggers_.end(), b) != triggers_.end();
    return liveA && liveB &&
           a->GetComponent<RectTransform>()->screenRect().Overlaps(
               b->GetComponent<RectTransform>()->screenRect());
  };
  // Pairs that ended: one side gone, hidden, or apart.
  for (size_t i = 0; i < overlaps_.size();) {
    UITrigger2D *a = overlaps_[i].first.get(), *b = overlaps_[i].second.get();
    if (a && b && overlapNow(a, b)) {
      ++i;
      continue;
    }
    // The pair is forgotten before its listeners run. The index stays put because the next pair
    // moves into this slot.
    overlaps_.erase(overlaps_.begin() + i);
    ReportExit(a, b);
  }
  // Pairs that began.
  for (size_t i = 0; i < triggers_.size(); ++i) {
    // Starting at i + 1 visits each pair once: three triggers give (0,1), (0,2) and (1,2).
    for (size_t j = i + 1; j < triggers_.size(); ++j) {
      UITrigger2D *a = triggers_[i], *b = triggers_[j];
      if (!overlapNow(a, b)) continue;
      const bool known = std::any_of(overlaps_.begin(), overlaps_.end(), [&](const auto& pr) {
        // Both orders are compared, since sorting or hierarchy changes can swap the two between
        // checks.
        return (pr.first == a && pr.second == b) || (pr.first == b && pr.second == a);
      });
      if (known) continue;
      // Recorded on both sides before raising, so a listener already finds the other in
      // overlapping().
      overlaps_.emplace_back(a, b);
      a->overlapping_.emplace_back(b);
      b->overlapping_.emplace_back(a);
      a->onEnter_.value.Raise(*b);
      b->onEnter_.value.Raise(*a);
    }
  }
}

const UiMesh& UISystem::BuildMesh(glm::ivec2 viewport) {
  Layout();
  mesh_.Clear();
  mesh_.SetWhiteUv(UiFont::Default().whiteUv());
  for (const Ref<Canvas>& c : canvases_) {
    for (const Ref<RectTransform>& e : c->elements()) {
      const RectTransform* rt = e.get();
      if (!rt || !Live(*rt)) continue;
      if (const UIButton* b = rt->GetComponent<UIButton>()) b->ApplyLook();
      // Marks where this element's vertices begin, so that the rotation leaves earlier elements
      // alone.
      const size_t first = mesh_.vertices().size();
      for (const auto& comp : rt->gameObject().components()) {
        const auto* g = dynamic_cast<const UIGraphic*>(comp.get());
        if (g && g->isActiveAndEnabled()) g->Build(mesh_, *rt);
      }
      ApplyRotations(mesh_, first, *rt);
    }
  }
  // Layout is in screen pixels; a differently sized target gets the picture scaled to fit.
  const glm::vec2 screen(Screen::width(), Screen::height());
  if (screen.x > 0 && screen.y > 0 && glm::vec2(viewport) != screen) {
    // A 540x960 target for a 1080x1920 screen gives k = (0.5, 0.5). The axes scale separately, so
    // another aspect ratio stretches the picture.
    const glm::vec2 k = glm::vec2(viewport) / screen;
    mesh_.Scale(k);
  }
  return mesh_;
}

void UISystem::DrawFrame(UiRenderer& renderer, glm::ivec2 viewport) {
  renderer.Draw(BuildMesh(viewport), viewport);
}

}  // namespace sky
