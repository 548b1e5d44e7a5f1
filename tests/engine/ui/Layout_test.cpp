/*
 * Checks the layout arithmetic in two stages. The first tests call the static functions for
 * placing a rectangle and choosing the canvas scale with plain numbers; the later ones build
 * elements under a canvas and read their screen rectangles and alpha. Those results are read after
 * Layout() has run, so a test calls it again after changing an element.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UIImage.h"

namespace sky::test {
namespace {

// One call of Place and its expected result. `size` is added to the span between the anchors, so
// with spread anchors a negative value leaves a margin.
struct PlaceCase {
  const char* what;
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  glm::vec2 wantMin, wantSize;
};

TEST(RectLayout, AnchorsPivotsAndOffsets) {
  // The parent's centre is (300, 600). The centred case takes half of its size off that: (300 -
  // 50, 600 - 25) = (250, 575). The stretched case is 400 - 20 = 380 wide and 800 - 40 = 760 high,
  // and starts at (300 - 190, 600 - 380) = (110, 220).
  const UiRect parent{{100, 200}, {400, 800}};
  const PlaceCase cases[] = {
      {"centred fixed size",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {250, 575},
       {100, 50}},
      {"top-left pivot at top-left anchor",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {30, 40},
       {110, 220},
       {30, 40}},
      {"bottom-right corner, pivot at own corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {50, 50},
       {445, 945},
       {50, 50}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {110, 220},
       {380, 760}},
      {"horizontal strip at the top",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 10},
       {0, 100},
       {100, 210},
       {400, 100}},
      {"pivot offset moves the rectangle",
       {.5f, .5f},
       {.5f, .5f},
       {1, 0},
       {0, 0},
       {100, 100},
       {200, 600},
       {100, 100}},
  };
  for (const PlaceCase& c : cases) {
    const UiRect r =
        RectTransform::Place(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    EXPECT_NEAR(r.min.x, c.wantMin.x, 1e-3) << c.what;
    EXPECT_NEAR(r.min.y, c.wantMin.y, 1e-3) << c.what;
    EXPECT_NEAR(r.size.x, c.wantSize.x, 1e-3) << c.what;
    EXPECT_NEAR(r.size.y, c.wantSize.y, 1e-3) << c.what;
  }
}

// Match 0 uses the width ratio and 1 the height ratio. The blend is geometric: 2160x960 has ratios
// 2 and 0.5, which give 1.0 at match 0.5, where a plain average would give 1.25.
TEST(CanvasScale, MatchesWidthHeightOrBlend) {
  struct Case {
    glm::vec2 screen;
    float match, want;
  } cases[] = {
      {{540, 960}, 0.0f, 0.5f},  {{540, 960}, 1.0f, 0.5f},  {{1080, 1920}, 0.5f, 1.0f},
      {{1080, 960}, 0.0f, 1.0f}, {{1080, 960}, 1.0f, 0.5f}, {{2160, 960}, 0.5f, 1.0f},
      {{0, 960}, 0.5f, 1.0f},  // a screen with no size keeps unit scale
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.want, 1e-4)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

using CanvasLayout = UiFixture;

TEST_F(CanvasLayout, ScreenRectsFollowCanvasScaleNestingAndLocalScale) {
  RectTransform* panel = Element("Panel", {100, 200, 200, 100});
  RectTransform* child = Element("Child", {10, 10, 20, 20}, &panel->gameObject());
  ui().Layout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(panel->screenRect().min.x, 100);
  EXPECT_FLOAT_EQ(panel->screenRect().size.y, 100);
  EXPECT_FLOAT_EQ(child->screenRect().min.x, 110);
  EXPECT_FLOAT_EQ(child->screenRect().min.y, 210);

  // Doubling the panel about its centre pivot doubles the child around the same point.
  panel->pivot = {0.5f, 0.5f};
  // The panel covers pixels 100 to 300 by 200 to 300, so its centre is (200, 250). With the pivot
  // moved there, the position must name that point, in canvas units.
  panel->anchoredPosition = glm::vec2(200, 250) * 2.0f;
  panel->transform().SetLocalScale({2, 2, 1});
  ui().Layout();
  // Twice as large about (200, 250), the panel starts at (0, 150). The child's offset of 10 pixels
  // becomes 20, which puts it at (20, 170).
  EXPECT_FLOAT_EQ(panel->screenRect().min.x, 0);
  EXPECT_FLOAT_EQ(panel->screenRect().size.x, 400);
  EXPECT_FLOAT_EQ(child->screenRect().min.x, 20);
  EXPECT_FLOAT_EQ(child->screenRect().min.y, 170);
  EXPECT_FLOAT_EQ(child->screenRect().size.x, 40);

  panel->gameObject().SetActive(false);
  ui().Layout();
  // Hiding the parent takes the child out of the layout too, though the child itself is still
  // active.
  EXPECT_FALSE(child->laidOut());
}

TEST_F(CanvasLayout, GroupAlphaMultipliesDownTheTree) {
  RectTransform* outer = Element("Outer", {0, 0, 100, 100});
  RectTransform* inner = Element("Inner", {0, 0, 50, 50}, &outer->gameObject());
  outer->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.4f;
  auto* image = inner->gameObject().AddComponent<UIImage>();
  image->color = {1, 0, 0, 0.5f};
  ui().Layout();
  EXPECT_FLOAT_EQ(outer->alpha(), 0.5f);
  // 0.5 from the outer group times 0.4 from the inner one; the image's own 0.5 then brings its
  // final alpha to 0.1.
  EXPECT_FLOAT_EQ(inner->alpha(), 0.2f);
  EXPECT_FLOAT_EQ(image->FinalColor(*inner).a, 0.1f);
}

}  // namespace
}  // namespace sky::test
