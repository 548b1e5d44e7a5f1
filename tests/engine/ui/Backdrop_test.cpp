#include <algorithm>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UIImage.h"

namespace sky::test {
namespace {

// A screen's backdrop keeps touches from the world behind it; a flash over the play does not.
class UiBackdrop : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    world = h.Create("Enemy");
    h.scene().input().AddHitTester(100, [this](glm::vec2) { return TouchHit{false, world}; });
  }
  GameObject* TouchedAt(glm::vec2 p) {
    h.TouchDown(p);
    h.Step();
    GameObject* touched = h.scene().input().touchedObject();
    h.TouchUp(p);
    h.Step();
    return touched;
  }
  UIImage* FullScreen() {
    RectTransform* rt = Element("Backdrop", {0, 0, 540, 960});
    return rt->gameObject().AddComponent<UIImage>();
  }

  GameObject* world = nullptr;
};

TEST_F(UiBackdrop, FullScreenImageStopsTouchesUnlessItLetsThemPass) {
  UIImage* backdrop = FullScreen();
  backdrop->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.05f);  // nearly clear is still a screen
  EXPECT_EQ(TouchedAt({270, 480}), nullptr);
  backdrop->passTouches = true;
  EXPECT_EQ(TouchedAt({270, 480}), world);
  backdrop->passTouches = false;
  backdrop->gameObject().SetActive(false);
  EXPECT_EQ(TouchedAt({270, 480}), world);
}

TEST_F(UiBackdrop, ImageSmallerThanTheScreenLetsTouchesPass) {
  Element("Strip", {0, 0, 540, 120})->gameObject().AddComponent<UIImage>();
  EXPECT_EQ(TouchedAt({270, 60}), world);
}

TEST_F(UiBackdrop, RotationTurnsWhatTheElementAndItsChildrenDraw) {
  // A wide bar turned a quarter about its centre stands upright.
  RectTransform* bar = Element("Bar", {170, 460, 200, 40});
  bar->pivot = glm::vec2(0.5f);
  bar->anchoredPosition += bar->sizeDelta * 0.5f;
  bar->gameObject().AddComponent<UIImage>();
  RectTransform* child = Element("Dot", {0, 0, 20, 20}, &bar->gameObject());
  child->gameObject().AddComponent<UIImage>();
  bar->transform().Rotate({0.0f, 0.0f, 90.0f});
  const UiMesh& mesh = ui().BuildMesh({540, 960});
  ASSERT_FALSE(mesh.vertices().empty());
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const UiVertex& v : mesh.vertices()) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  // The bar: 40 wide, 200 high, still centred at (270, 480); the dot goes round with it.
  EXPECT_NEAR(hi.x - lo.x, 40.0f, 0.5f);
  EXPECT_NEAR(hi.y - lo.y, 200.0f, 0.5f);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 270.0f, 0.5f);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 480.0f, 0.5f);
}

}  // namespace
}  // namespace sky::test
