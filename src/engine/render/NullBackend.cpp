// The device of headless runs and tests: hands out handles and draws nothing, so the front end's
// batching and figures are exactly those of a real frame.

#include "engine/render/RenderBackend.h"

namespace sky {

namespace {

class NullBackend final : public RenderBackend {
 public:
  bool HasDevice() const override { return false; }
  uint32_t CreateMesh(const MeshData&, bool) override { return ++lastId_; }
  void UpdateMesh(uint32_t, const MeshData&) override {}
  void DestroyMesh(uint32_t) override {}
  uint32_t CreateTexture(const Image&, const TextureSetup&) override { return ++lastId_; }
  void UpdateTexture(uint32_t, const Image&) override {}
  void DestroyTexture(uint32_t) override {}
  void Render(const FramePacket&) override {}
  void Clear(glm::ivec2, glm::vec3) override {}

 private:
  uint32_t lastId_ = 0;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend() {
  return std::make_unique<NullBackend>();
}

}  // namespace sky
