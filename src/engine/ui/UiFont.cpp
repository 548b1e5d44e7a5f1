#include "engine/ui/UiFont.h"

#include <cstring>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/storage/RegularFile.h"

namespace sky {

namespace {
constexpr int kAtlasSize = UiFont::kAtlasSize;
constexpr int kWhiteBlock = 4;  // texels; sampled in its middle so filtering stays white
// The largest font file taken; the game's face is under 1 MB.
constexpr size_t kMaxFontBytes = size_t{32} << 20;

uint32_t Read32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// What stb_truetype would trip over before it reads a glyph: it trusts every offset in the
// file. Checks the table directory of the face at `offset` and that the tables the atlas needs
// lie inside the file. Empty when the font can be baked.
std::string FontProblem(const std::vector<unsigned char>& ttf, int offset) {
  if (offset < 0) return "not a TrueType font or collection";
  const size_t size = ttf.size();
  const size_t at = static_cast<size_t>(offset);
  if (at + 12 > size) return "the table directory lies past the end of the file";
  const size_t tables = size_t(ttf[at + 4]) << 8 | ttf[at + 5];
  if (at + 12 + tables * 16 > size) return "the table directory lies past the end of the file";
  int found = 0;
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* record = ttf.data() + at + 12 + i * 16;
    const uint64_t start = Read32(record + 8);
    const uint64_t length = Read32(record + 12);
    if (start + length > size) {
      return Str("the table '", std::string(reinterpret_cast<const char*>(record), 4),
                 "' lies past the end of the file");
    }
    for (const char* needed : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"}) {
      if (std::memcmp(record, needed, 4) == 0) ++found;
    }
  }
  if (found < 7)
    return "a table the glyphs need (cmap, head, hhea, hmtx, loca, glyf, maxp) is missing";
  return {};
}

}  // namespace

UiFont& UiFont::Default() {
  static UiFont font = [] {
    UiFont f;
    f.Load(kDefaultPath);
    return f;
  }();
  return font;
}

bool UiFont::Load(const std::string& path, float bakePixels) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kMaxFontBytes);
  if (!bytes || bytes->size() < 16) {
    Log::Error(Str("font ", path, ": cannot read the file; text will not be drawn"));
    return false;
  }
  const std::vector<unsigned char> ttf(bytes->begin(), bytes->end());
  // stb reads the first bytes of the header before it can say the file is no font at all.
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  std::string problem = FontProblem(ttf, offset);
  stbtt_fontinfo info;
  if (problem.empty() && !stbtt_InitFont(&info, ttf.data(), offset)) {
    problem = "not a TrueType font";
  }
  if (!problem.empty()) {
    Log::Error(Str("font ", path, ": ", problem, "; text will not be drawn"));
    return false;
  }
  std::vector<unsigned char> alpha(size_t(kAtlasSize) * kAtlasSize);
  std::vector<stbtt_bakedchar> baked(kCount);
  const int rows = stbtt_BakeFontBitmap(ttf.data(), offset, bakePixels, alpha.data(), kAtlasSize,
                                        kAtlasSize - kWhiteBlock - 1, kFirst, kCount, baked.data());
  if (rows <= 0) {
    Log::Warning(Str("font ", path, ": atlas too small for every glyph at ", bakePixels, " px"));
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
  ascent_ = ascent * scale;
  lineHeight_ = (ascent - descent + gap) * scale;
  bakePixels_ = bakePixels;

  const int wy = kAtlasSize - kWhiteBlock;
  for (int y = wy; y < kAtlasSize; ++y) {
    for (int x = 0; x < kWhiteBlock; ++x) alpha[size_t(y) * kAtlasSize + x] = 255;
  }
  coverage_ = std::move(alpha);
  whiteUv_ = glm::vec2(kWhiteBlock * 0.5f, wy + kWhiteBlock * 0.5f) / float(kAtlasSize);

  glyphs_.clear();
  for (const stbtt_bakedchar& b : baked) {
    glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
  }
  ++version_;
  return true;
}

bool UiFont::Glyph(uint32_t codePoint, float pixels, UiGlyphQuad& out) const {
  if (codePoint < kFirst || codePoint >= kFirst + kCount || glyphs_.empty()) return false;
  const Baked& b = glyphs_[codePoint - kFirst];
  const float s = pixels / bakePixels_;
  out.rect.min = glm::vec2(b.xoff, b.yoff) * s;
  out.rect.size = glm::vec2(b.x1 - b.x0, b.y1 - b.y0) * s;
  out.uvMin = glm::vec2(b.x0, b.y0) / float(kAtlasSize);
  out.uvMax = glm::vec2(b.x1, b.y1) / float(kAtlasSize);
  out.advance = b.advance * s;
  return true;
}

float UiFont::LineWidth(std::string_view line, float pixels) const {
  float width = 0;
  UiGlyphQuad g;
  for (size_t i = 0; i < line.size();) {
    if (Glyph(NextCodePoint(line, i), pixels, g)) width += g.advance;
  }
  return width;
}

uint32_t UiFont::NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return '?';
  }
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return '?';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace sky
