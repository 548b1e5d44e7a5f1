/*
 * Turns a string into textured quads. ForEachGlyph does the whole layout, splitting lines,
 * aligning them and walking a pen along each baseline, and hands every visible glyph to a
 * callback. TextBounds and Build both go through it, so the measured rectangle matches the drawn
 * letters, outline excluded. Nothing is cached: each call lays the text out again from the
 * element's current rectangle.
 */
#include "engine/ui/UIText.h"

#include <string_view>

#include <glm/common.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiMesh.h"

namespace sky {

void UIText::Describe(FieldSet<UIText>& f) {
  DescribeGraphic(f);
  f.Field("text", &UIText::text)
      .Field("fontSize", &UIText::fontSize)
      .Field("alignment", &UIText::alignment)
      .Field("outlineColor", &UIText::outlineColor)
      .Field("outlineWidth", &UIText::outlineWidth);
}

template <class Fn>
void UIText::ForEachGlyph(const RectTransform& rt, Fn&& fn) const {
  const UiFont& font = UiFont::Default();
  if (!font.loaded() || text.empty()) return;
  const float px = fontSize * rt.pixelScale();
  const UiRect box = rt.screenRect();
  // The enum runs row by row, three to a row: LowerCenter is 7, so column 1 and row 2. Reordering
  // it would break this.
  const int column = int(alignment) % 3, row = int(alignment) / 3;

  // A trailing newline counts as one more, empty line: "a\n" is two lines high.
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const float lineHeight = font.LineHeight(px);
  const float block = lines * lineHeight;
  float top = box.min.y;
  if (row == 1) top += (box.size.y - block) * 0.5f;
  if (row == 2) top += box.size.y - block;

  const std::string_view all(text);
  size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view s = all.substr(start, end - start);
    const float width = font.LineWidth(s, px);
    float pen = box.min.x;
    if (column == 1) pen += (box.size.x - width) * 0.5f;
    if (column == 2) pen += box.size.x - width;
    const float baseline = top + line * lineHeight + font.Ascent(px);
    UiGlyphQuad g;
    for (size_t i = 0; i < s.size();) {
      // Decoding has already advanced i, so skipping an unknown character cannot loop forever. It
      // takes no width, just as in LineWidth.
      if (!font.Glyph(UiFont::NextCodePoint(s, i), px, g)) continue;
      // A space has no area but still moves the pen.
      if (g.rect.size.x > 0 && g.rect.size.y > 0) {
        fn(UiRect{glm::vec2(pen, baseline) + g.rect.min, g.rect.size}, g.uvMin, g.uvMax);
      }
      pen += g.advance;
    }
    start = end + 1;
  }
}

UiRect UIText::TextBounds(const RectTransform& rt) const {
  bool any = false;
  glm::vec2 lo(0.0f), hi(0.0f);
  ForEachGlyph(rt, [&](const UiRect& r, glm::vec2, glm::vec2) {
    // The first glyph replaces the zero start values, which would otherwise pull the box to the
    // screen's corner.
    lo = any ? glm::min(lo, r.min) : r.min;
    hi = any ? glm::max(hi, r.max()) : r.max();
    any = true;
  });
  return UiRect{lo, hi - lo};
}

void UIText::Build(UiMesh& mesh, const RectTransform& rt) const {
  const glm::vec4 c = FinalColor(rt);
  if (c.a <= 0.0f) return;
  const float o = outlineWidth * rt.pixelScale();
  if (o > 0.0f) {
    glm::vec4 oc = outlineColor;
    // The outline fades together with the text.
    oc.a *= c.a;
    static constexpr glm::vec2 kDirections[8] = {
        {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {.7f, .7f}, {-.7f, .7f}, {.7f, -.7f}, {-.7f, -.7f}};
    // All outline copies go in before any letter, so one letter's outline never covers its
    // neighbour. The diagonals use .7 to keep about the same distance as the straight offsets.
    for (glm::vec2 d : kDirections) {
      ForEachGlyph(rt, [&](UiRect r, glm::vec2 uv0, glm::vec2 uv1) {
        r.min += d * o;
        mesh.AddQuad(r, uv0, uv1, oc, nullptr);
      });
    }
  }
  ForEachGlyph(rt, [&](const UiRect& r, glm::vec2 uv0, glm::vec2 uv1) {
    mesh.AddQuad(r, uv0, uv1, c, nullptr);
  });
}

}  // namespace sky
