/*
 * Shrinks a four-channel image by averaging blocks of pixels, and counts how many such steps lead
 * down to 1 x 1.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>

namespace sky {

Image HalveImage(const Image& image) {
  if (image.Empty()) return {};
  Image half;
  half.width = std::max(1, image.width / 2);
  half.height = std::max(1, image.height / 2);
  half.pixels.resize(size_t(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y) {
    // Rows (and below, columns) of the block; the last block also takes an odd leftover line.
    const int y0 = std::min(2 * y, image.height - 1);
    const int y1 = (y == half.height - 1) ? image.height : std::min(2 * y + 2, image.height);
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(2 * x, image.width - 1);
      // A width of 5 gives two blocks, columns 0-1 and 2-4; a width of 1 gives the single column
      // 0.
      const int x1 = (x == half.width - 1) ? image.width : std::min(2 * x + 2, image.width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* p = image.At(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      // Blocks at an odd edge hold more than four pixels, so the divisor is counted. Adding half
      // of it rounds to nearest: 10 over 4 gives 3.
      const unsigned count = unsigned((y1 - y0) * (x1 - x0));
      uint8_t* out = half.At(x, y);
      for (int c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] + count / 2) / count);
    }
  }
  return half;
}

int MipLevelsBelow(int width, int height) {
  int levels = 0;
  // For 5 x 3 the side runs 5, 2, 1, so there are two levels.
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

}  // namespace sky
