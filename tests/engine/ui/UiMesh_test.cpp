/*
 * Turns shapes into triangles and measures them on the CPU, with no renderer involved. Cover sums
 * the triangle areas and finds their bounding box; the table then compares both with what each
 * fill method, amount, direction and corner radius should leave. Area shows how much is filled,
 * the box on which side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/common.hpp>

#include "engine/ui/UiMesh.h"

namespace sky::test {
namespace {

// The box starts inside out, so the first vertex sets both corners; it stays that way if a shape
// gives no triangles.
struct Covered {
  float area = 0;
  glm::vec2 lo{1e9f}, hi{-1e9f};
};

// Reads the vertices as separate triangles, three at a time. Overlapping triangles count twice, so
// they show up as too much area.
Covered Cover(const UiShape& shape) {
  UiMesh mesh;
  mesh.AddShape(shape, glm::vec4(1), nullptr);
  Covered c;
  auto v = mesh.vertices();
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const glm::vec2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
    // Half the cross product of two edges; the absolute value makes the winding order irrelevant.
    c.area += 0.5f * std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
    for (int k = 0; k < 3; ++k) {
      c.lo = glm::min(c.lo, v[i + k].position);
      c.hi = glm::max(c.hi, v[i + k].position);
    }
  }
  return c;
}

TEST(UiMeshFill, AreasAndSidesOfEachFill) {
  const UiRect square{{0, 0}, {100, 100}};
  struct Case {
    const char* what;
    FillMethod fill;
    float amount;
    bool fromEnd;
    float radius;
    float wantArea;
    glm::vec2 wantLo, wantHi;
  } cases[] = {
      {"full", FillMethod::None, 1, false, 0, 10000, {0, 0}, {100, 100}},
      {"horizontal half", FillMethod::Horizontal, 0.5f, false, 0, 5000, {0, 0}, {50, 100}},
      {"horizontal from the right",
       FillMethod::Horizontal,
       0.3f,
       true,
       0,
       3000,
       {70, 0},
       {100, 100}},
      {"radial quarter: top-right", FillMethod::Radial, 0.25f, false, 0, 2500, {50, 0}, {100, 50}},
      {"radial quarter anticlockwise: top-left",
       FillMethod::Radial,
       0.25f,
       true,
       0,
       2500,
       {0, 0},
       {50, 50}},
      {"radial three quarters", FillMethod::Radial, 0.75f, false, 0, 7500, {0, 0}, {100, 100}},
      {"empty fill draws nothing",
       FillMethod::Radial,
       0.0f,
       false,
       0,
       0,
       {1e9f, 1e9f},
       {-1e9f, -1e9f}},
      // A circle of radius 50 has area pi * 2500.
      {"fully rounded square is a disc",
       FillMethod::None,
       1,
       false,
       80,
       7853.98f,
       {0, 0},
       {100, 100}},
  };
  for (const Case& c : cases) {
    UiShape s;
    s.rect = square;
    s.fill = c.fill;
    s.fillAmount = c.amount;
    s.fillFromEnd = c.fromEnd;
    // The radius of 80 exceeds half the side, so the disc case also shows that it is limited to
    // 50.
    s.cornerRadius = c.radius;
    const Covered got = Cover(s);
    // One percent leaves room for a disc made of straight edges; the small constant keeps a
    // tolerance when the wanted area is 0.
    EXPECT_NEAR(got.area, c.wantArea, c.wantArea * 0.01f + 1e-3f) << c.what;
    // With nothing drawn there is no box to compare.
    if (c.wantArea == 0) continue;
    EXPECT_NEAR(got.lo.x, c.wantLo.x, 0.5f) << c.what;
    EXPECT_NEAR(got.lo.y, c.wantLo.y, 0.5f) << c.what;
    EXPECT_NEAR(got.hi.x, c.wantHi.x, 0.5f) << c.what;
    EXPECT_NEAR(got.hi.y, c.wantHi.y, 0.5f) << c.what;
  }
}

}  // namespace
}  // namespace sky::test
