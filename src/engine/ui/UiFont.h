#pragma once
// The interface font: one TrueType face baked once into a glyph atlas (printable ASCII and
// Latin-1) with a white block for plain colour, so a whole screen draws from one texture. The
// atlas is one coverage byte per texel (1 MB, a quarter of RGBA): the device shows it as white
// with that alpha.
// Baking costs a few tens of milliseconds at start-up; measuring and laying out text after that
// is a table look-up per character.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace sky {

struct UiGlyphQuad {
  UiRect rect;  // pixels, relative to the pen at the baseline
  glm::vec2 uvMin, uvMax;
  float advance = 0;
};

class UiFont {
 public:
  static constexpr const char* kDefaultPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // The game's font, baked from kDefaultPath on first use. When the file cannot be read the
  // error names it and the font has no glyphs (text then takes no space and draws nothing).
  static UiFont& Default();

  // Bakes `path` at `bakePixels`; false (error logged naming the file) on failure: a file that
  // is not a font, or a damaged one, leaves the font as it was (text takes no space when none
  // was ever loaded), never a crash.
  bool Load(const std::string& path, float bakePixels = 64.0f);
  // The same from the file's bytes; `path` names them in errors.
  bool LoadBytes(std::string_view bytes, const std::string& path, float bakePixels = 64.0f);
  bool loaded() const { return !glyphs_.empty(); }

  static constexpr int kAtlasSize = 1024;  // texels on a side

  // The atlas's coverage (alpha of white glyphs), kAtlasSize rows of kAtlasSize bytes, top row
  // first; empty before a font is loaded. And the uv of its white block.
  const std::vector<uint8_t>& coverage() const { return coverage_; }
  glm::vec2 whiteUv() const { return whiteUv_; }
  uint32_t version() const { return version_; }  // changes when the atlas is rebaked

  // Glyph of a code point at `pixels` size; false for characters the atlas lacks.
  bool Glyph(uint32_t codePoint, float pixels, UiGlyphQuad& out) const;
  float LineWidth(std::string_view utf8Line, float pixels) const;
  float Ascent(float pixels) const { return ascent_ * pixels / bakePixels_; }
  float LineHeight(float pixels) const { return lineHeight_ * pixels / bakePixels_; }

  // Decodes one UTF-8 character at `i`, advancing it; bad bytes read as '?'.
  static uint32_t NextCodePoint(std::string_view s, size_t& i);

 private:
  struct Baked {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, advance;
  };
  static constexpr uint32_t kFirst = 32, kCount = 224;
  std::vector<Baked> glyphs_;
  std::vector<uint8_t> coverage_;
  glm::vec2 whiteUv_{0.0f};
  float bakePixels_ = 64.0f;
  float ascent_ = 0, lineHeight_ = 0;
  uint32_t version_ = 0;
};

}  // namespace sky
