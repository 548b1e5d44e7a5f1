#pragma once
// Draws the interface geometry over the finished 3D frame: alpha blended, no depth, one draw per
// run of triangles sharing a texture (the font atlas serves text and plain colour alike, sprites
// get their own). Textures are uploaded on first use. With no device (headless runs, tests) it
// counts the same draws and draws nothing.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiMesh.h"

namespace sky {

class UiDevice;
struct UiDeviceDraw;

enum class UiDeviceKind { Gles, None };

struct UiFrameStats {
  int drawCalls = 0;
  int vertices = 0;
};

class UiRenderer {
 public:
  // Gles needs a current GLES 3.0 context; when the device cannot start the reason is logged and
  // the renderer carries on without one.
  static std::unique_ptr<UiRenderer> Create(UiDeviceKind kind);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool HasDevice() const;
  // Draws `mesh` into a `viewport`-pixel target. O(vertices).
  void Draw(const UiMesh& mesh, glm::ivec2 viewport);
  const UiFrameStats& stats() const { return stats_; }

 private:
  explicit UiRenderer(std::unique_ptr<UiDevice> device);
  uint32_t TextureFor(const UISprite* sprite);

  std::unique_ptr<UiDevice> device_;
  std::unordered_map<const UISprite*, uint32_t> sprites_;
  uint32_t atlas_ = 0;
  uint32_t atlasVersion_ = 0;
  std::vector<UiDeviceDraw> draws_;  // reused from frame to frame
  UiFrameStats stats_;
};

}  // namespace sky
