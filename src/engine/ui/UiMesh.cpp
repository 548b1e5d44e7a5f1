/*
 * Builds triangles for interface shapes and appends them to one vertex list, with a list of draws
 * that index into it. AddShape makes an outline in scratch_, cuts it to the filled part if needed,
 * and sends the result through Triangle, which adds uvs and extends the last draw or opens a new
 * one. AddQuad skips the outline and writes its six vertices directly. The white uv is copied into
 * vertices as they are made, so it has to be set before plain shapes are added.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

constexpr int kCornerSegments = 8;
constexpr float kTwoPi = 6.2831853f;

// Clockwise from twelve o'clock on screen (y down), 0..2pi.
float AngleFromTop(glm::vec2 d) {
  float a = std::atan2(d.x, -d.y);
  return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `c` at `angle` (clockwise from up) crosses segment ab.
glm::vec2 RayHit(glm::vec2 c, float angle, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 dir(std::sin(angle), -std::cos(angle));
  const glm::vec2 e = b - a;
  const float denom = dir.x * e.y - dir.y * e.x;
  // An edge parallel to the ray, or of zero length, has no single crossing; its first end stands
  // in and the division is skipped.
  if (std::abs(denom) < 1e-9f) return a;
  const glm::vec2 w = a - c;
  const float t = (dir.y * w.x - dir.x * w.y) / denom;
  return a + e * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void UiMesh::Clear() {
  // Clearing keeps the capacity for the next frame; whiteUv_ stays set.
  vertices_.clear();
  draws_.clear();
}

void UiMesh::Outline(const UiRect& rect, float radius, std::vector<glm::vec2>& out) {
  out.clear();
  const glm::vec2 lo = rect.min, hi = rect.max();
  // A 100 by 40 rectangle asked for radius 30 gets 20, so opposite arcs meet but never cross.
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.size.x, rect.size.y));
  if (r <= 0.0f) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    return;
  }
  const glm::vec2 centres[4] = {
      {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}};
  const float startAngles[4] = {3.1415927f, 4.712389f, 0.0f, 1.5707964f};  // screen-space atan2
  for (int corner = 0; corner < 4; ++corner) {
    // Both ends of the arc are included, nine points a corner and 36 in all, so the straight sides
    // need no points of their own.
    for (int i = 0; i <= kCornerSegments; ++i) {
      const float a = startAngles[corner] + 1.5707964f * float(i) / kCornerSegments;
      out.push_back(centres[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
}

void UiMesh::AddShape(const UiShape& shape, glm::vec4 color, const UISprite* sprite) {
  // Triangle divides by the size, so an empty rectangle must stop here.
  if (shape.rect.size.x <= 0 || shape.rect.size.y <= 0) return;
  const float amount = std::clamp(shape.fillAmount, 0.0f, 1.0f);
  if (shape.fill != FillMethod::None && amount <= 0.0f) return;
  Outline(shape.rect, shape.cornerRadius, scratch_);
  if (shape.fill == FillMethod::Radial && amount < 1.0f) {
    AddRadial(scratch_, shape, color, sprite);
    return;
  }
  // With the left edge at 10, a width of 100 and an amount of 0.25, the cut is at x 35, or at 85
  // when filled from the end.
  if (shape.fill == FillMethod::Horizontal && amount < 1.0f) {
    // Keep the part of the convex outline on the filled side of a vertical cut.
    const float cut = shape.fillFromEnd ? shape.rect.max().x - shape.rect.size.x * amount
                                        : shape.rect.min.x + shape.rect.size.x * amount;
    const auto inside = [&](glm::vec2 p) { return shape.fillFromEnd ? p.x >= cut : p.x <= cut; };
    clipped_.clear();
    for (size_t i = 0; i < scratch_.size(); ++i) {
      const glm::vec2 a = scratch_[i], b = scratch_[(i + 1) % scratch_.size()];
      if (inside(a)) clipped_.push_back(a);
      if (inside(a) != inside(b)) {
        // The ends lie on different sides of the cut, so their x differ and the divisor is not
        // zero.
        const float t = (cut - a.x) / (b.x - a.x);
        clipped_.push_back(a + (b - a) * t);
      }
    }
    AddPolygonFan(clipped_, shape, color, sprite);
    return;
  }
  AddPolygonFan(scratch_, shape, color, sprite);
}

void UiMesh::AddPolygonFan(const std::vector<glm::vec2>& polygon, const UiShape& s, glm::vec4 color,
                           const UISprite* sprite) {
  // A fan from one point works because the outline is convex and stays so after a straight cut;
  // fewer than three points give no triangle.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    Triangle(polygon[0], polygon[i], polygon[i + 1], s, color, sprite);
  }
}

void UiMesh::AddRadial(const std::vector<glm::vec2>& outline, const UiShape& s, glm::vec4 color,
                       const UISprite* sprite) {
  // Anticlockwise fills are worked out mirrored and flipped back.
  const glm::vec2 c = s.rect.center();
  const auto mirror = [&](glm::vec2 p) {
    return s.fillFromEnd ? glm::vec2(2 * c.x - p.x, p.y) : p;
  };
  // Walk the outline from twelve o'clock so the angles only grow.
  std::vector<glm::vec2>& ring = clipped_;
  // The outline passed in is scratch_, so the ring has to use the other buffer.
  ring.clear();
  const glm::vec2 top(c.x, s.rect.min.y);
  size_t start = 0;
  float best = kTwoPi;
  for (size_t i = 0; i < outline.size(); ++i) {
    const float a = AngleFromTop(mirror(outline[i]) - c);
    // A vertex exactly at twelve o'clock is not taken as the start; the added top point opens the
    // ring instead.
    if (a > 1e-6f && a < best) best = a, start = i;
  }
  ring.push_back(top);
  // Mirroring turns the outline anticlockwise, so a mirrored walk goes backwards.
  const size_t n = outline.size();
  for (size_t k = 0; k < n; ++k) {
    // With four points and start 1 this visits 1, 2, 3, 0, or 1, 0, 3, 2 when mirrored; adding n
    // keeps the unsigned index from wrapping.
    const size_t i = s.fillFromEnd ? (start + n - k) % n : (start + k) % n;
    ring.push_back(mirror(outline[i]));
  }
  ring.push_back(top);

  // A square filled to 0.25 has its limit at a quarter turn: the piece up to the top-right corner
  // goes in whole, the next is cut halfway down the right side, and the third ends the loop.
  const float limit = kTwoPi * std::clamp(s.fillAmount, 0.0f, 1.0f);
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    const float a0 = i == 0 ? 0.0f : AngleFromTop(ring[i] - c);
    float a1 = i + 2 == ring.size() ? kTwoPi : AngleFromTop(ring[i + 1] - c);
    // A vertex at twelve o'clock reached at the end of the walk measures 0, which would pass as
    // inside the limit; it counts as a full turn.
    if (a1 < a0) a1 = kTwoPi;
    if (a0 >= limit) break;
    const glm::vec2 end = a1 <= limit ? ring[i + 1] : RayHit(c, limit, ring[i], ring[i + 1]);
    Triangle(mirror(c), mirror(ring[i]), mirror(end), s, color, sprite);
  }
}

void UiMesh::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const UiShape& s, glm::vec4 color,
                      const UISprite* sprite) {
  // Uvs follow the position within the whole rectangle, so a partial fill crops the picture and
  // does not squeeze it.
  const auto uvOf = [&](glm::vec2 p) {
    if (!sprite) return whiteUv_;
    const glm::vec2 t = (p - s.rect.min) / s.rect.size;
    return s.uvMin + t * (s.uvMax - s.uvMin);
  };
  // Only the last draw may grow, which keeps the painting order; the new run takes its first index
  // before the vertices are added.
  if (draws_.empty() || draws_.back().sprite != sprite) {
    draws_.push_back({sprite, uint32_t(vertices_.size()), 0});
  }
  for (glm::vec2 p : {a, b, c}) vertices_.push_back({p, uvOf(p), color});
  draws_.back().count += 3;
}

void UiMesh::AddQuad(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                     const UISprite* sprite) {
  if (draws_.empty() || draws_.back().sprite != sprite) {
    draws_.push_back({sprite, uint32_t(vertices_.size()), 0});
  }
  const glm::vec2 lo = r.min, hi = r.max();
  const UiVertex v00{lo, uvMin, color}, v10{{hi.x, lo.y}, {uvMax.x, uvMin.y}, color},
      v11{hi, uvMax, color}, v01{{lo.x, hi.y}, {uvMin.x, uvMax.y}, color};
  vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
  draws_.back().count += 6;
}

void UiMesh::Rotate(size_t first, glm::vec2 center, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  for (size_t i = first; i < vertices_.size(); ++i) {
    const glm::vec2 d = vertices_[i].position - center;
    // A quarter turn takes the offset (1, 0) to (0, -1), which is up on screen.
    vertices_[i].position = center + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
  }
}

}  // namespace sky
