#pragma once
// The interface geometry of one frame: screen-pixel triangles with a texture each, kept in
// drawing order and merged into one draw per run of the same texture. Built on the CPU every
// frame (a few thousand vertices for a busy screen); reused between frames so a steady screen
// allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiRect.h"

namespace sky {

class UISprite;

struct UiVertex {
  glm::vec2 position;  // pixels, top-left origin
  glm::vec2 uv;
  glm::vec4 color;
};

// A run of triangles sharing one texture: null sprite = the font atlas (which holds a white
// block for plain colour).
struct UiDraw {
  const UISprite* sprite = nullptr;
  uint32_t first = 0;
  uint32_t count = 0;  // vertices, three per triangle
};

// How much of a shape an image shows.
enum class FillMethod : uint8_t { None, Horizontal, Radial };

struct UiShape {
  UiRect rect;             // pixels
  float cornerRadius = 0;  // pixels, clamped to half the shorter side
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;   // 0..1
  bool fillFromEnd = false;  // horizontal: from the right edge; radial: anticlockwise
  glm::vec2 uvMin{0.0f};     // texture rectangle mapped onto `rect`
  glm::vec2 uvMax{1.0f};
};

class UiMesh {
 public:
  void Clear();
  // A rounded, partly filled rectangle. Corners use 8 segments each. O(segments).
  void AddShape(const UiShape& shape, glm::vec4 color, const UISprite* sprite);
  // One textured quad (a glyph).
  void AddQuad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
               const UISprite* sprite);
  // Uv of the atlas's white block, used for plain colour.
  void SetWhiteUv(glm::vec2 uv) { whiteUv_ = uv; }
  glm::vec2 whiteUv() const { return whiteUv_; }

  // Scales every position (a target of another size than the screen).
  void Scale(glm::vec2 k) {
    for (UiVertex& v : vertices_) v.position *= k;
  }

  // Turns the vertices from index `first` on by `radians` about `center` (screen pixels, y
  // down; positive turns anticlockwise as seen). O(vertices turned).
  void Rotate(size_t first, glm::vec2 center, float radians);

  std::span<const UiVertex> vertices() const { return vertices_; }
  std::span<const UiDraw> draws() const { return draws_; }

  // Outline of a rounded rectangle, clockwise on screen, starting at the top-left corner's top end.
  static void Outline(const UiRect& rect, float radius, std::vector<glm::vec2>& out);

 private:
  void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const UiShape& s, glm::vec4 color,
                const UISprite* sprite);
  void AddPolygonFan(const std::vector<glm::vec2>& polygon, const UiShape& s, glm::vec4 color,
                     const UISprite* sprite);
  void AddRadial(const std::vector<glm::vec2>& outline, const UiShape& s, glm::vec4 color,
                 const UISprite* sprite);

  std::vector<UiVertex> vertices_;
  std::vector<UiDraw> draws_;
  std::vector<glm::vec2> scratch_, clipped_;
  glm::vec2 whiteUv_{0.0f};
};

}  // namespace sky
