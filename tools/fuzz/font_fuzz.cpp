// The font loader on any bytes: a file that is no font, a cut-off or damaged one is reported
// and leaves no glyphs, never a crash or a read outside the file.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/ui/UiFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLog();
  sky::UiFont font;
  // A small bake keeps an input fast; the checks are the same at any size.
  font.LoadBytes(sky::fuzz::Bytes(data, size), "fuzzed.ttf", 8.0f);
  sky::UiGlyphQuad quad;
  for (uint32_t c = 32; c < 256; ++c) font.Glyph(c, 16.0f, quad);
  return 0;
}
