#pragma once
// The GPU side of the interface renderer (internal to engine/ui): textures and one streamed
// vertex buffer.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/ui/UiMesh.h"

namespace sky {

struct UiDeviceDraw {
  uint32_t texture = 0;
  uint32_t first = 0;
  uint32_t count = 0;
};

class UiDevice {
 public:
  virtual ~UiDevice() = default;
  virtual bool HasDevice() const = 0;
  virtual uint32_t CreateTexture(const Image& image) = 0;
  virtual void UpdateTexture(uint32_t texture, const Image& image) = 0;
  // A texture drawn as white with one byte of alpha per texel (the font atlas), rows top first.
  virtual uint32_t CreateCoverageTexture(int width, int height, const uint8_t* coverage) = 0;
  virtual void UpdateCoverageTexture(uint32_t texture, int width, int height,
                                     const uint8_t* coverage) = 0;
  virtual void Render(std::span<const UiVertex> vertices, std::span<const UiDeviceDraw> draws,
                      glm::ivec2 viewport) = 0;
};

// Null with the reason in `error` when the shader does not build.
std::unique_ptr<UiDevice> CreateUiGlDevice(std::string* error);
std::unique_ptr<UiDevice> CreateUiNullDevice();

}  // namespace sky
