/*
 * Draws the same kind of interface in two ways: through a renderer with no device, where only the
 * counts of draws and vertices are checked, and through OpenGL ES into a hidden window whose
 * pixels are read back. The second test is skipped where no context can be created.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "UiFixture.h"
#include "engine/render/Window.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiRenderer.h"

namespace sky::test {
namespace {

// Created on the first call and returned as a reference to the owner, so a test can destroy it.
// The initialiser runs once: after a failed creation or a reset, later calls get null.
std::unique_ptr<Window>& SharedWindow() {
  static std::unique_ptr<Window> window = [] {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSetup setup;
    setup.width = 540;
    setup.height = 960;
    setup.hidden = true;
    setup.vsync = false;
    setup.samples = 0;
    return Window::Create(setup);
  }();
  return window;
}

// Counts the pixels that satisfy `pred`. Edges are cut to whole pixels, and the end row and column
// are left out.
int CountPixels(const Image& img, const UiRect& r, auto&& pred) {
  int n = 0;
  for (int y = int(r.min.y); y < int(r.max().y); ++y) {
    for (int x = int(r.min.x); x < int(r.max().x); ++x) n += pred(img.Get(x, y));
  }
  return n;
}

using UiRender = UiFixture;

TEST_F(UiRender, HeadlessBuildsTheSameDrawsWithoutADevice) {
  auto* image = Element("Bar", {10, 10, 100, 20})->gameObject().AddComponent<UIImage>();
  image->cornerRadius = 10;
  auto* label = Element("Caption", {10, 40, 300, 60})->gameObject().AddComponent<UIText>();
  label->text = "LEVEL 7";
  auto renderer = UiRenderer::Create(UiDeviceKind::None);
  ui().DrawFrame(*renderer, {540, 960});
  EXPECT_FALSE(renderer->HasDevice());
  EXPECT_EQ(renderer->stats().drawCalls, 1);  // colour and text share the atlas
  EXPECT_GT(renderer->stats().vertices, 6 * 6);
}

TEST_F(UiRender, HalfFilledImageCoversHalfItsRectAndTextIsDrawn) {
  Window* window = SharedWindow().get();
  if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context could be created (offscreen driver)";
  const glm::ivec2 size = window->DrawableSize();
  Screen::SetSize(size.x, size.y);
  // The drawable may not be 540 pixels wide, so expected sizes in pixels are scaled by this
  // factor.
  const float k = float(size.x) / 540.0f;

  RectTransform* barRt = Element("Bar", {100, 100, 200, 100});
  auto* bar = barRt->gameObject().AddComponent<UIImage>();
  bar->color = {1, 0, 0, 1};
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  RectTransform* labelRt = Element("Caption", {50, 400, 440, 150});
  auto* label = labelRt->gameObject().AddComponent<UIText>();
  label->text = "LEVEL 7";
  label->fontSize = 120;
  label->color = {1, 1, 1, 1};

  auto renderer = UiRenderer::Create(UiDeviceKind::Gles);
  ASSERT_TRUE(renderer->HasDevice());
  // Starts from black, so a red or bright pixel can only come from the interface.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui().DrawFrame(*renderer, size);
  const Image shot = window->ReadPixels();

  const UiRect r = barRt->screenRect();
  ASSERT_NEAR(r.size.x, 200 * k, 1.0f);
  const auto red = [](glm::vec4 c) { return c.r > 0.9f && c.g < 0.1f; };
  // Both halves are drawn in by 2 pixels on each side, so blended pixels at the border or at the
  // fill's edge don't count.
  const UiRect left{r.min + glm::vec2(2), {r.size.x * 0.5f - 4, r.size.y - 4}};
  const UiRect right{{r.center().x + 2, r.min.y + 2}, {r.size.x * 0.5f - 4, r.size.y - 4}};
  const int leftArea = int(left.size.x) * int(left.size.y);
  EXPECT_GE(CountPixels(shot, left, red), leftArea * 99 / 100);
  EXPECT_EQ(CountPixels(shot, right, red), 0);

  const auto lit = [](glm::vec4 c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; };
  const int letters = CountPixels(shot, labelRt->screenRect(), lit);
  const UiRect box = labelRt->screenRect();
  // Between 2 and 50 percent of the box must be bright: missing text falls below, a solid block
  // goes above.
  EXPECT_GT(letters, int(box.size.x * box.size.y) / 50);
  EXPECT_LT(letters, int(box.size.x * box.size.y) / 2);
  const UiRect bounds = label->TextBounds(*labelRt);
  EXPECT_NEAR(bounds.center().x, box.center().x, 3.0f * k);  // centred by default
  // The renderer goes first, while the window's context still exists for it to release its
  // resources.
  renderer.reset();
  SharedWindow().reset();
}

}  // namespace
}  // namespace sky::test
