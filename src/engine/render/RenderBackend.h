#pragma once
// The device side of the renderer: owns GPU buffers and textures and draws one prepared frame.
// The front end (Renderer) does all sorting, batching and counting, so the null device and the
// GLES device see the same batches and report the same figures. Internal to engine/render.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderSettings.h"

namespace sky {

struct TextureSetup {
  bool repeat = false;  // wrap instead of clamping at the edges
  bool mipmaps = true;
  bool smooth = true;  // linear filtering
};

// Per drawn object: 96 bytes streamed to the GPU each frame.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;     // material colour times the object's tint
  glm::vec4 emissive;  // rgb; w unused
};

// Camera-facing quads, ribbons and ground discs, built on the CPU.
struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

enum BatchFlags : uint8_t {
  kBatchLit = 1,
  kBatchTransparent = 2,
  kBatchDoubleSided = 4,
  kBatchTextured = 8,
};

// One instanced draw: `count` instances from `first` of one mesh with one pipeline state.
struct DrawBatch {
  uint32_t mesh = 0;     // backend mesh handle
  uint32_t texture = 0;  // backend texture handle, 0 = none
  uint8_t flags = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t indexCount = 0;
  float depth = 0.0f;  // of the nearest instance along the view
};

struct FramePacket {
  CameraView camera;
  RenderSettings settings;
  std::span<const InstanceData> instances;
  std::span<const DrawBatch> opaque;
  std::span<const DrawBatch> transparent;  // far to near
  std::span<const SpriteVertex> shadows;   // six vertices per disc, drawn after opaque things
  std::span<const SpriteVertex> effects;   // lines and particles, drawn last
  uint32_t spriteTexture = 0;              // soft disc: alpha 1 in the middle
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool HasDevice() const = 0;
  virtual uint32_t CreateMesh(const MeshData& mesh, bool dynamic) = 0;
  virtual void UpdateMesh(uint32_t mesh, const MeshData& data) = 0;
  virtual void DestroyMesh(uint32_t mesh) = 0;
  virtual uint32_t CreateTexture(const Image& image, const TextureSetup& setup) = 0;
  virtual void UpdateTexture(uint32_t texture, const Image& image) = 0;
  virtual void DestroyTexture(uint32_t texture) = 0;
  virtual void Render(const FramePacket& frame) = 0;
  // Fills the screen with one colour and draws nothing (a frame with no 3D view).
  virtual void Clear(glm::ivec2 viewport, glm::vec3 color) = 0;
};

// Needs a current GLES 3.0 context; null with a reason in `error` when shaders do not build.
std::unique_ptr<RenderBackend> CreateGlBackend(std::string* error);
// Keeps handles and nothing else: headless runs and tests.
std::unique_ptr<RenderBackend> CreateNullBackend();

}  // namespace sky
