#pragma once
// The interface as an engine system: lays out the canvases, answers the touch hit test first
// (priority 0) so touches on buttons, sliders and blocking graphics never reach the world,
// handles presses, drags and clicks itself, reports 2D trigger overlaps after the late update,
// and builds the interface geometry drawn over the 3D scene. Works the same with no GPU.

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiMesh.h"

namespace sky {

class Canvas;
class RectTransform;
class UIButton;
class UISlider;
class UITrigger2D;
class UiRenderer;

class UISystem : public SceneSystem {
 public:
  // Asked before the world's ray cast (100) and after full-screen overlays (negative).
  static constexpr int kHitTesterPriority = 0;

  explicit UISystem(Scene& scene);
  ~UISystem() override;

  // The scene's interface system, added on first use (canvases call this when shown).
  static UISystem& Ensure(Scene& scene);

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  // Lays out every canvas for the current Screen size. O(elements).
  void Layout();
  // The topmost element under `screenPoint` that stops touches, or null. Lays out first.
  RectTransform* ElementAt(glm::vec2 screenPoint);
  // True while the current touch went down on the interface (world code may skip it).
  bool touchOnInterface() const { return touchOnUi_; }

  // Interface geometry for a `viewport`-pixel target (the screen when it has the screen's size).
  const UiMesh& BuildMesh(glm::ivec2 viewport);
  // Builds the geometry and draws it over whatever the 3D pass left in the frame.
  void DrawFrame(UiRenderer& renderer, glm::ivec2 viewport);

  void OnBeforeUpdate() override;
  void OnLateUpdate() override;

 private:
  void HandleTouch();
  void CheckTriggers();
  static void ReportExit(UITrigger2D* a, UITrigger2D* b);

  Scene& scene_;
  int hitToken_ = 0;
  static constexpr size_t kCanvasRoom = 64;
  std::vector<Ref<Canvas>> canvases_;
  Ref<UIButton> pressed_;
  Ref<UISlider> dragging_;
  bool touchOnUi_ = false;
  std::vector<std::pair<Ref<UITrigger2D>, Ref<UITrigger2D>>> overlaps_;
  std::vector<UITrigger2D*> triggers_;
  UiMesh mesh_;
};

}  // namespace sky
