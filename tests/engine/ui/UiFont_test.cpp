// The interface font from files that are no font or a damaged one: an error naming the file,
// no glyphs (text draws as nothing), never a crash or a read outside the file.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiFont.h"

namespace sky {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t Read32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

// The game's own face with the table `tag` overwritten by `fill` bytes.
std::string WithTableFilled(std::string ttf, const char* tag, char fill) {
  const size_t tables = size_t(uint8_t(ttf[4])) << 8 | uint8_t(ttf[5]);
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + i * 16;
    if (ttf.compare(record, 4, tag) != 0) continue;
    ttf.replace(Read32(ttf, record + 8), Read32(ttf, record + 12), Read32(ttf, record + 12), fill);
  }
  return ttf;
}

TEST(UiFont, DamagedFontsAreReportedAndDrawNothing) {
  const std::string face = Read(UiFont::kDefaultPath);
  ASSERT_GT(face.size(), 100000u) << "the game's font is installed";
  const struct {
    const char* label;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"garbage", Read(SKY_TEST_FIXTURES "/garbage-font.ttf"), "not a TrueType font"},
      {"cut after its directory", face.substr(0, 4096), "lies past the end of the file"},
      {"glyph locations past their table", WithTableFilled(face, "loca", '\xff'),
       "lies past its table"},
      {"metrics emptied", WithTableFilled(face, "hhea", '\0'), "metrics are cut short"},
      {"too short", std::string("\0\1\0\0", 4), "too short for a font"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    UiFont font;
    EXPECT_FALSE(font.LoadBytes(c.bytes, "bad.ttf")) << c.label;
    EXPECT_FALSE(font.loaded()) << c.label;
    EXPECT_EQ(font.LineWidth("Level 12", 32.0f), 0.0f) << "text takes no space: " << c.label;
    EXPECT_EQ(log.Count(LogLevel::Error, "font bad.ttf: "), 1) << c.label << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error, c.says), 1) << c.label << log.Text();
  }
  UiFont good;
  EXPECT_TRUE(good.LoadBytes(face, UiFont::kDefaultPath, 16.0f)) << "the checks pass a sound face";
  EXPECT_GT(good.LineWidth("Level 12", 32.0f), 0.0f);
}

}  // namespace
}  // namespace sky
