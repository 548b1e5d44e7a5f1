#pragma once
// RGBA8 pixel images: screenshots, generated textures (faces, soft discs) and PNG files.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace sky {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes per pixel

  Image() = default;
  // Filled with `fill` (components 0..1).
  Image(int w, int h, glm::vec4 fill = glm::vec4(0.0f));

  bool Empty() const { return width <= 0 || height <= 0; }
  // Unchecked access; x, y from the top-left corner.
  uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
  // Pixel as 0..1 floats.
  glm::vec4 Get(int x, int y) const;
  void Set(int x, int y, glm::vec4 color);
  // Composites `color` over the pixel with the given coverage (0..1), straight alpha.
  void Blend(int x, int y, glm::vec4 color, float coverage);
  // Reverses the row order (GL reads bottom-up).
  void FlipRows();
};

// Writes a PNG; logs an error naming the path and returns false when it cannot.
bool WritePng(const std::string& path, const Image& image);
// Reads any PNG as RGBA; logs an error naming the path and returns an empty image on failure.
Image ReadPng(const std::string& path);

}  // namespace sky
