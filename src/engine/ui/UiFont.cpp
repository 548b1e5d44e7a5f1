/*
 * Turns font bytes into a coverage atlas plus a glyph table, then answers text measuring from that
 * table. Default() calls Load(), which hands the file's bytes to LoadBytes(); there FontProblem()
 * walks the table directory and TableProblem() the tables before stb parses or bakes them. Members
 * are written after the last check that can refuse the font, so a refused one leaves the earlier
 * atlas in place. LineWidth() steps through UTF-8 with NextCodePoint() and adds up the advances
 * Glyph() returns.
 */
#include "engine/ui/UiFont.h"

#include <cstring>
#include <map>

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

// TrueType numbers are big-endian, so they are put together byte by byte whatever the host's
// order. The caller checks that the bytes exist.
uint32_t Read32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Read16(const unsigned char* p) {
  return uint32_t(p[0]) << 8 | p[1];
}

// Offsets are 64-bit so that the sum of two 32-bit values from the file cannot wrap and slip past
// a bounds check.
struct Table {
  uint64_t start = 0, length = 0;
  bool found = false;
};

// The tables the atlas reads must lie inside the file, and the offsets inside them that stb
// follows (glyph locations, metrics, character maps) inside their tables.
std::string TableProblem(const std::vector<unsigned char>& ttf,
                         const std::map<std::string, Table>& t) {
  const unsigned char* f = ttf.data();
  const Table &head = t.at("head"), &maxp = t.at("maxp"), &hhea = t.at("hhea"),
              &hmtx = t.at("hmtx"), &loca = t.at("loca"), &glyf = t.at("glyf"),
              &cmap = t.at("cmap");
  // These minimums cover the fixed fields read below: head up to byte 52, maxp up to 6, hhea up to
  // 36 and cmap up to 4.
  if (head.length < 54 || maxp.length < 6 || hhea.length < 36 || cmap.length < 4) {
    return "a header table is too short";
  }
  const uint64_t glyphs = Read16(f + maxp.start + 4);
  const bool longOffsets = Read16(f + head.start + 50) != 0;
  const uint64_t entry = longOffsets ? 4 : 2;
  // There is one location more than there are glyphs, because a glyph ends where the next begins.
  // Short entries hold half the offset, hence the doubling below.
  if (loca.length < (glyphs + 1) * entry) return "the glyph locations are cut short";
  for (uint64_t g = 0; g <= glyphs; ++g) {
    const unsigned char* at = f + loca.start + g * entry;
    const uint64_t offset = longOffsets ? Read32(at) : uint64_t(Read16(at)) * 2;
    if (offset > glyf.length) return Str("glyph ", g, " lies past its table");
  }
  const uint64_t metrics = Read16(f + hhea.start + 34);
  // The first `metrics` glyphs take 4 bytes each (advance and bearing), the rest 2 (bearing
  // alone). With 100 glyphs and 60 metrics that is 240 + 80 = 320 bytes.
  if (metrics == 0 || metrics > glyphs || hmtx.length < metrics * 4 + (glyphs - metrics) * 2) {
    return "the glyph metrics are cut short";
  }
  const uint64_t maps = Read16(f + cmap.start + 2);
  if (cmap.length < 4 + maps * 8) return "the character maps are cut short";
  for (uint64_t m = 0; m < maps; ++m) {
    const uint64_t at = Read32(f + cmap.start + 4 + m * 8 + 4);
    // Eight bytes must be there before the length can be read: it sits at byte 2 in 16 bits below
    // format 8, and is read at byte 4 in 32 bits from there on.
    if (at + 8 > cmap.length) return "a character map lies past its table";
    const uint32_t format = Read16(f + cmap.start + at);
    const uint64_t length =
        format >= 8 ? Read32(f + cmap.start + at + 4) : Read16(f + cmap.start + at + 2);
    if (at + length > cmap.length) return "a character map lies past its table";
  }
  return {};
}

// What stb_truetype would trip over: it trusts every offset in the file. Checks the table
// directory of the face at `offset` and what the atlas reads through it. Empty when the font can
// be baked. A glyph's own outline is still read as the file gives it.
std::string FontProblem(const std::vector<unsigned char>& ttf, int offset) {
  if (offset < 0) return "not a TrueType font or collection";
  const size_t size = ttf.size();
  const size_t at = static_cast<size_t>(offset);
  if (at + 12 > size) return "the table directory lies past the end of the file";
  const size_t tables = Read16(ttf.data() + at + 4);
  // The directory is a 12-byte header and 16 bytes per table, so 10 tables need 172 bytes from
  // `at`.
  if (at + 12 + tables * 16 > size) return "the table directory lies past the end of the file";
  std::map<std::string, Table> found;
  // Entering each needed tag up front lets the last loop spot the missing ones and keeps the at()
  // calls in TableProblem() from throwing.
  for (const char* needed : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"}) {
    found[needed] = {};
  }
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* record = ttf.data() + at + 12 + i * 16;
    const std::string tag(reinterpret_cast<const char*>(record), 4);
    const Table table{Read32(record + 8), Read32(record + 12), true};
    if (table.start + table.length > size) {
      return Str("the table '", tag, "' lies past the end of the file");
    }
    // With a repeated tag the first record counts, which is also the one stb's own search finds.
    if (found.count(tag) && !found[tag].found) found[tag] = table;
  }
  for (const auto& [tag, table] : found) {
    if (!table.found) return Str("the table '", tag, "' the glyphs need is missing");
  }
  return TableProblem(ttf, found);
}

}  // namespace

UiFont& UiFont::Default() {
  // Built once, on the first call; a failed load is not tried again by later calls.
  static UiFont font = [] {
    UiFont f;
    f.Load(kDefaultPath);
    return f;
  }();
  return font;
}

bool UiFont::Load(const std::string& path, float bakePixels) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kMaxFontBytes);
  if (!bytes) {
    Log::Error(Str("font ", path, ": cannot read the file; text will not be drawn"));
    return false;
  }
  return LoadBytes(*bytes, path, bakePixels);
}

bool UiFont::LoadBytes(std::string_view bytes, const std::string& path, float bakePixels) {
  // For a collection, stb reads the first face's offset from bytes 12 to 15, so 16 bytes must
  // exist before it is asked.
  if (bytes.size() < 16) {
    Log::Error(Str("font ", path, ": ", bytes.size(), " bytes, too short for a font; text will ",
                   "not be drawn"));
    return false;
  }
  const std::vector<unsigned char> ttf(bytes.begin(), bytes.end());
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
  // The height passed is 1019, which keeps glyphs out of the white block's rows, 1020 to 1023.
  const int rows = stbtt_BakeFontBitmap(ttf.data(), offset, bakePixels, alpha.data(), kAtlasSize,
                                        kAtlasSize - kWhiteBlock - 1, kFirst, kCount, baked.data());
  // Not a failure: glyphs that did not fit stay zeroed, so they have no size and no advance.
  if (rows <= 0) {
    Log::Warning(Str("font ", path, ": atlas too small for every glyph at ", bakePixels, " px"));
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
  ascent_ = ascent * scale;
  // Descent is negative below the baseline, so subtracting it adds to the height.
  lineHeight_ = (ascent - descent + gap) * scale;
  bakePixels_ = bakePixels;

  const int wy = kAtlasSize - kWhiteBlock;
  for (int y = wy; y < kAtlasSize; ++y) {
    for (int x = 0; x < kWhiteBlock; ++x) alpha[size_t(y) * kAtlasSize + x] = 255;
  }
  coverage_ = std::move(alpha);
  // The middle of the block is texel (2, 1022), where four white texels meet.
  whiteUv_ = glm::vec2(kWhiteBlock * 0.5f, wy + kWhiteBlock * 0.5f) / float(kAtlasSize);

  glyphs_.clear();
  for (const stbtt_bakedchar& b : baked) {
    glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
  }
  ++version_;
  return true;
}

// `out` is left untouched when this returns false. Metrics scale from the baked size, so 32 px
// from a 64 px bake halves them, while the uvs stay the same.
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
  // A sequence cut off by the end of the string reads as '?'. The caller must pass `i` below
  // s.size().
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return '?';
  }
  // The mask keeps the lead byte's payload. For C3 A9, extra is 1: C3 & 1F gives 3, then 3 << 6 |
  // 29 gives E9, code point 233.
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh on
      // the next call.
      ++i;
      return '?';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace sky
