/*
 * Paints cartoon faces by evaluating distance functions at each pixel centre and blending flat
 * colours over a transparent square. Shapes are given in units of the image width, so the same
 * numbers work at any size. std::max of two distances keeps only their overlap, which is how lids,
 * tongues and half discs are cut. Later fills cover earlier ones, so the order of calls inside a
 * face matters. CachedFace keeps finished images behind a mutex, while DrawFace draws afresh on
 * each call.
 */
#include "engine/render/FaceTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sky {

namespace {

using glm::vec2;
using glm::vec4;

const vec4 kInk{0.08f, 0.06f, 0.07f, 1.0f};
const vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kMouth{0.45f, 0.07f, 0.09f, 1.0f};
const vec4 kTongue{0.93f, 0.42f, 0.48f, 1.0f};

// Signed distances in face units (0..1 across the image, y down); negative inside.
float Circle(vec2 p, vec2 c, float r) {
  return glm::length(p - c) - r;
}

float Ellipse(vec2 p, vec2 c, vec2 r) {
  // Scaled-circle approximation: exact on the axes, close enough for eyes.
  const vec2 q = (p - c) / r;
  return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}

float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
  const vec2 ab = b - a;
  // Clamping t to the ends gives the stroke round caps. The ends must differ, or this divides zero
  // by zero.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - halfWidth;
}

// A stroke along the circle (c, r) between two angles (radians, y down so +angle turns clockwise).
float Arc(vec2 p, vec2 c, float r, float from, float to, float halfWidth) {
  const vec2 d = p - c;
  float a = std::atan2(d.y, d.x);
  const float mid = 0.5f * (from + to), half = 0.5f * std::abs(to - from);
  // Wraps the difference into -pi..pi, so a sweep may cross the seam of atan2. With mid -1.57 and
  // a 3.0 the raw 4.57 becomes about -1.71.
  float off = std::remainder(a - mid, 2.0f * 3.14159265f);
  if (std::abs(off) <= half) return std::abs(glm::length(d) - r) - halfWidth;
  const float e1 = mid + half, e2 = mid - half;
  const vec2 p1 = c + r * vec2(std::cos(e1), std::sin(e1));
  const vec2 p2 = c + r * vec2(std::cos(e2), std::sin(e2));
  // Outside the sweep the nearer end point decides, which rounds the stroke's ends.
  return std::min(glm::length(p - p1), glm::length(p - p2)) - halfWidth;
}

class Canvas {
 public:
  explicit Canvas(int size) : image(size, size, vec4(0.0f)), pixel_(1.0f / size) {}

  // Paints `color` wherever the distance field is negative, anti-aliased over one pixel.
  void Fill(const std::function<float(vec2)>& sdf, vec4 color) {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const vec2 p((x + 0.5f) * pixel_, (y + 0.5f) * pixel_);
        // The distance is measured in pixels here: an edge through the pixel centre gives 0.5,
        // half a pixel inside gives 1 and half a pixel outside gives 0.
        const float coverage = std::clamp(0.5f - sdf(p) / pixel_, 0.0f, 1.0f);
        if (coverage > 0.0f) image.Blend(x, y, color, coverage);
      }
    }
  }

  Image image;

 private:
  float pixel_;
};

constexpr float kEyeY = 0.42f;
constexpr float kLeftX = 0.32f, kRightX = 0.68f;

// `lid` clips the eyes: only where it is negative is the eye drawn (a cut lid line).
void RoundEyes(
    Canvas& c, vec2 radius, float pupil, vec2 look,
    std::function<float(vec2)> lid = [](vec2) { return -1.0f; }) {
  for (float x : {kLeftX, kRightX}) {
    const vec2 centre(x, kEyeY);
    // The ink goes down first and 0.02 larger, so the white painted over it leaves an outline. The
    // lid is relaxed by the same 0.02, which keeps the outline along the cut edge too.
    c.Fill(
        [=](vec2 p) { return std::max(Ellipse(p, centre, radius + vec2(0.02f)), lid(p) - 0.02f); },
        kInk);
    c.Fill([=](vec2 p) { return std::max(Ellipse(p, centre, radius), lid(p)); }, kWhite);
    c.Fill([=](vec2 p) { return std::max(Circle(p, centre + look, pupil), lid(p)); }, kInk);
    c.Fill(
        [=](vec2 p) {
          // The highlight sits up and to the left, since y grows downwards, and scales with the
          // pupil.
          return std::max(Circle(p, centre + look + vec2(-0.3f, -0.3f) * pupil, pupil * 0.3f),
                          lid(p));
        },
        kWhite);
  }
}

// An inner end lower than the outer one looks angry (0.34 against 0.24); the reverse looks worried
// (0.20 against 0.26).
void Brows(Canvas& c, float innerY, float outerY) {
  c.Fill([=](vec2 p) { return Segment(p, {0.18f, outerY}, {0.44f, innerY}, 0.028f); }, kInk);
  c.Fill([=](vec2 p) { return Segment(p, {0.82f, outerY}, {0.56f, innerY}, 0.028f); }, kInk);
}

void DrawNormal(Canvas& c) {
  RoundEyes(c, {0.09f, 0.11f}, 0.05f, {0.0f, 0.01f});
  // With y down, pi/2 points to the chin, so a sweep centred on 1.57 draws a smile.
  c.Fill([](vec2 p) { return Arc(p, {0.5f, 0.58f}, 0.14f, 0.5f, 2.64f, 0.022f); }, kInk);
}

// The lid keeps what lies below a slanted line. That line is at y 0.40 over an eye's centre and
// drops to about 0.45 at its inner edge, x 0.41.
void DrawAngry(Canvas& c) {
  // Lids slanting down towards the nose make the eyes read as narrowed.
  RoundEyes(c, {0.09f, 0.09f}, 0.05f, {0.0f, 0.02f},
            [](vec2 p) { return (kEyeY - 0.02f + (std::abs(p.x - 0.5f) - 0.18f) * -0.55f) - p.y; });
  Brows(c, 0.34f, 0.24f);
  // Frown: the upper half of a circle, thick.
  c.Fill([](vec2 p) { return Arc(p, {0.5f, 0.82f}, 0.16f, -2.45f, -0.69f, 0.03f); }, kInk);
}

void DrawScared(Canvas& c) {
  RoundEyes(c, {0.11f, 0.13f}, 0.03f, {0.0f, 0.0f});
  Brows(c, 0.20f, 0.26f);
  // Growing the oval by 0.015 before the mouth colour goes on leaves an ink rim.
  c.Fill([](vec2 p) { return Ellipse(p, {0.5f, 0.74f}, {0.09f, 0.12f}) - 0.015f; }, kInk);
  c.Fill([](vec2 p) { return Ellipse(p, {0.5f, 0.74f}, {0.09f, 0.12f}); }, kMouth);
  c.Fill(
      [](vec2 p) {
        return std::max(Ellipse(p, {0.5f, 0.74f}, {0.09f, 0.12f}), Circle(p, {0.5f, 0.86f}, 0.07f));
      },
      kTongue);
}

void DrawDead(Canvas& c) {
  for (float x : {kLeftX, kRightX}) {
    const float r = 0.08f;
    c.Fill(
        [=](vec2 p) {
          return Segment(p, {x - r, kEyeY - r}, {x + r, kEyeY + r}, 0.026f);
        },
        kInk);
    c.Fill(
        [=](vec2 p) {
          return Segment(p, {x - r, kEyeY + r}, {x + r, kEyeY - r}, 0.026f);
        },
        kInk);
  }
  // A wavy line mouth with the tongue hanging out on one side.
  c.Fill([](vec2 p) { return std::max(Circle(p, {0.58f, 0.71f}, 0.06f), 0.71f - p.y); }, kTongue);
  // Drawn after the tongue so the line covers its flat top. The sine makes two full waves, as 0.4
  // * 31.4 is about 4 pi.
  c.Fill(
      [](vec2 p) {
        const float x = std::clamp(p.x, 0.3f, 0.7f);
        const float y = 0.7f + 0.025f * std::sin((x - 0.3f) * 31.4f);
        return glm::length(p - vec2(x, y)) - 0.022f;
      },
      kInk);
}

void DrawHappy(Canvas& c) {
  // These sweeps pass through -pi/2, the top of the circle, so the eyes become upward arches.
  for (float x : {kLeftX, kRightX})
    c.Fill([=](vec2 p) { return Arc(p, {x, kEyeY + 0.04f}, 0.08f, -2.8f, -0.34f, 0.026f); }, kInk);
  c.Fill([](vec2 p) { return std::max(Circle(p, {0.5f, 0.6f}, 0.17f), 0.6f - p.y); }, kMouth);
  c.Fill(
      [](vec2 p) {
        return std::max(Circle(p, {0.5f, 0.74f}, 0.07f), Circle(p, {0.5f, 0.6f}, 0.17f));
      },
      kTongue);
}

}  // namespace

Image DrawFace(FaceKind kind, int size) {
  Canvas canvas(std::clamp(size, 16, 1024));
  switch (kind) {
    case FaceKind::Normal:
      DrawNormal(canvas);
      break;
    case FaceKind::Angry:
      DrawAngry(canvas);
      break;
    case FaceKind::Scared:
      DrawScared(canvas);
      break;
    case FaceKind::Dead:
      DrawDead(canvas);
      break;
    case FaceKind::Happy:
      DrawHappy(canvas);
      break;
  }
  // A member is not moved implicitly on return, so without std::move the pixels would be copied.
  return std::move(canvas.image);
}

std::string_view FaceKindName(FaceKind kind) {
  switch (kind) {
    case FaceKind::Normal:
      return "Normal";
    case FaceKind::Angry:
      return "Angry";
    case FaceKind::Scared:
      return "Scared";
    case FaceKind::Dead:
      return "Dead";
    case FaceKind::Happy:
      return "Happy";
  }
  return "Normal";
}

Image DrawSoftDisc(int size, float hardness) {
  size = std::clamp(size, 4, 1024);
  // The colour is white even where alpha is 0, so filtering at the rim blends in no dark fringe.
  Image image(size, size, vec4(1.0f, 1.0f, 1.0f, 0.0f));
  // Staying below 1 keeps the divisor for t above zero.
  hardness = std::clamp(hardness, 0.0f, 0.99f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const vec2 p((x + 0.5f) / size * 2.0f - 1.0f, (y + 0.5f) / size * 2.0f - 1.0f);
      const float d = glm::length(p);
      // Full alpha reaches out to radius `hardness`, then eases to 0 at the rim. With hardness
      // 0.35, d = 0.675 gives t = 0.5 and alpha 0.5.
      const float t = std::clamp((1.0f - d) / (1.0f - hardness), 0.0f, 1.0f);
      image.Set(x, y, vec4(1.0f, 1.0f, 1.0f, t * t * (3.0f - 2.0f * t)));
    }
  }
  return image;
}

const Image& CachedFace(FaceKind kind, int size) {
  static std::mutex mutex;
  // Node-based: a reference handed out stays valid as other faces are added.
  static std::map<std::pair<FaceKind, int>, Image> faces;
  // Held while drawing as well, so a second thread asking for the same face waits for finished
  // pixels.
  const std::lock_guard<std::mutex> lock(mutex);
  auto [it, added] = faces.try_emplace({kind, size});
  if (added) it->second = DrawFace(kind, size);
  return it->second;
}

}  // namespace sky
