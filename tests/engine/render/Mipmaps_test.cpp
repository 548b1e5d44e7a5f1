// Mip levels averaged on the CPU: their sizes, the blocks behind each pixel, and agreement with
// the driver's own glGenerateMipmap, which they replace.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "GlTestContext.h"
#include "engine/render/Mipmaps.h"

namespace sky {
namespace {

Image Gradient(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = uint8_t(x * 40), p[1] = uint8_t(y * 40), p[2] = uint8_t(x * y),
      p[3] = uint8_t(255 - x);
    }
  }
  return image;
}

TEST(Mipmaps, LevelSizesAndCounts) {
  struct Case {
    int w, h, halfW, halfH, levelsBelow;
  } cases[] = {{4, 4, 2, 2, 2}, {5, 3, 2, 1, 2},      {1, 7, 1, 3, 2},
               {1, 1, 1, 1, 0}, {128, 32, 64, 16, 7}, {3, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Image half = HalveImage(Gradient(c.w, c.h));
    EXPECT_EQ(half.width, c.halfW);
    EXPECT_EQ(half.height, c.halfH);
    EXPECT_EQ(half.pixels.size(), size_t(c.halfW) * c.halfH * 4);
    EXPECT_EQ(MipLevelsBelow(c.w, c.h), c.levelsBelow);
  }
  EXPECT_TRUE(HalveImage(Image()).Empty());
}

TEST(Mipmaps, EachPixelIsTheRoundedMeanOfItsBlock) {
  // 3 x 2: the odd last column joins the last block, so one pixel averages all six.
  Image image(3, 2);
  const uint8_t red[6] = {0, 10, 20, 30, 40, 51};
  for (int i = 0; i < 6; ++i) image.At(i % 3, i / 3)[0] = red[i];
  const Image half = HalveImage(image);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.At(0, 0)[0], 25);  // 151 / 6 = 25.17

  Image even(2, 2);
  const uint8_t alpha[4] = {255, 0, 0, 1};  // 256 / 4 = 64: alpha averages straight
  for (int i = 0; i < 4; ++i) even.At(i % 2, i / 2)[3] = alpha[i];
  EXPECT_EQ(HalveImage(even).At(0, 0)[3], 64);
  Image half2(2, 2);
  const uint8_t green[4] = {1, 1, 0, 0};  // 0.5 rounds up
  for (int i = 0; i < 4; ++i) half2.At(i % 2, i / 2)[1] = green[i];
  EXPECT_EQ(HalveImage(half2).At(0, 0)[1], 1);
}

// Reads back one level of a texture through a framebuffer (GLES has no glGetTexImage).
Image ReadLevel(GLuint texture, int level, int w, int h) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
  Image out(w, h);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return out;
}

TEST(Mipmaps, MatchTheDriversOwnLevels) {
  SKY_REQUIRE_GL();
  Image base(32, 16);
  std::srand(7);
  for (uint8_t& b : base.pixels) b = uint8_t(std::rand() & 0xFF);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, base.width, base.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               base.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  Image ours = base;
  for (int level = 1; level <= MipLevelsBelow(base.width, base.height); ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    ours = HalveImage(ours);
    const Image driver = ReadLevel(texture, level, ours.width, ours.height);
    int worst = 0;
    for (size_t i = 0; i < ours.pixels.size(); ++i)
      worst = std::max(worst, std::abs(int(ours.pixels[i]) - int(driver.pixels[i])));
    // Rounding differs by one at most; deeper levels compound it by one per level.
    EXPECT_LE(worst, level) << ours.width << "x" << ours.height;
  }
  glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace sky
