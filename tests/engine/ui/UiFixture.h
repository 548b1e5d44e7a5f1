#pragma once
// A scene with one canvas on a 540x960 screen (half the portrait reference, so one canvas unit
// is half a pixel) and helpers to hang elements under it.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/SceneHarness.h"

namespace sky::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    canvasObject = h.Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // An element at pixel rectangle (x, y, w, h) of the screen, anchored at the top-left.
  RectTransform* Element(const char* name, glm::vec4 px, GameObject* parent = nullptr) {
    GameObject* go = h.Create(name, parent ? parent : canvasObject);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->pivot = glm::vec2(0.0f);
    rt->anchoredPosition = glm::vec2(px.x, px.y) * 2.0f;
    rt->sizeDelta = glm::vec2(px.z, px.w) * 2.0f;
    return rt;
  }
  UISystem& ui() { return *h.scene().GetSystem<UISystem>(); }

  testing::SceneHarness h;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace sky::test
