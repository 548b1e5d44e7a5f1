/*
 * Converts between float colours and RGBA8 bytes, composites single pixels, flips rows and moves
 * images to and from PNG files through stb. Rows are tightly packed at width * 4 bytes, which the
 * row swaps and the PNG stride both rely on. Get and Set do no bounds check, whereas Blend drops
 * pixels outside the image, so shapes may overlap the edges.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"

// Static linkage keeps these stb copies private to the renderer, so another module that embeds
// its own stb implementation links without duplicate symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace sky {

namespace {
uint8_t ToByte(float v) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Clamping first
  // keeps the result within a byte.
  return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Image::Image(int w, int h, glm::vec4 fill) : width(w), height(h) {
  // A negative size allocates nothing, but width and height keep the value given, so Empty() still
  // reports it.
  pixels.resize(size_t(std::max(w, 0)) * std::max(h, 0) * 4);
  const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], px, 4);
}

glm::vec4 Image::Get(int x, int y) const {
  const uint8_t* p = At(x, y);
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::Set(int x, int y, glm::vec4 color) {
  uint8_t* p = At(x, y);
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void Image::Blend(int x, int y, glm::vec4 color, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const glm::vec4 dst = Get(x, y);
  // The colours are summed weighted by alpha, then divided by outA to return to straight alpha.
  // White at a = 0.5 over a clear pixel gives outA 0.5 and rgb 0.5 / 0.5 = 1, so it stays white
  // instead of darkening.
  const float outA = a + dst.a * (1.0f - a);
  glm::vec3 rgb = glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a);
  if (outA > 0.0f) rgb /= outA;
  Set(x, y, glm::vec4(rgb, outA));
}

void Image::FlipRows() {
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Stops at half the height, or the rows would be swapped back; an odd middle row stays put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &pixels[y * row];
    uint8_t* b = &pixels[(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool WritePng(const std::string& path, const Image& image) {
  if (image.Empty() || image.pixels.size() != size_t(image.width) * image.height * 4) {
    Log::Error(Str(path, ": cannot write an empty or malformed image as PNG"));
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4)) {
    Log::Error(Str(path, ": could not write PNG (folder missing or not writable?)"));
    return false;
  }
  return true;
}

Image ReadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error(Str(path, ": could not read PNG: ", stbi_failure_reason()));
    return {};
  }
  Image image;
  image.width = w;
  image.height = h;
  // The 4 passed to stbi_load forces four bytes per pixel whatever `channels` reports, so this
  // size holds for grey or RGB files too.
  image.pixels.assign(data, data + size_t(w) * h * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace sky
