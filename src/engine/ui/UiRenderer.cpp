/*
 * Turns the runs of a UiMesh into device draws. Draw finds a texture for each run, uploading where
 * needed, then passes the vertices and the draw list to the device in one Render call. Create
 * settles on a device once, and the null one lets the other methods run without checking for it.
 */
#include "engine/ui/UiRenderer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UiDevice.h"
#include "engine/ui/UiFont.h"

namespace sky {

namespace {

class NullUiDevice final : public UiDevice {
 public:
  bool HasDevice() const override { return false; }
  // Ids start at 1, since TextureFor reads an atlas id of 0 as not created yet.
  uint32_t CreateTexture(const Image&) override { return ++last_; }
  void UpdateTexture(uint32_t, const Image&) override {}
  uint32_t CreateCoverageTexture(int, int, const uint8_t*) override { return ++last_; }
  void UpdateCoverageTexture(uint32_t, int, int, const uint8_t*) override {}
  void Render(std::span<const UiVertex>, std::span<const UiDeviceDraw>, glm::ivec2) override {}

 private:
  uint32_t last_ = 0;
};

}  // namespace

std::unique_ptr<UiDevice> CreateUiNullDevice() {
  return std::make_unique<NullUiDevice>();
}

std::unique_ptr<UiRenderer> UiRenderer::Create(UiDeviceKind kind) {
  if (kind == UiDeviceKind::Gles) {
    std::string error;
    if (auto device = CreateUiGlDevice(&error)) {
      // The constructor is private, so std::make_unique could not call it.
      return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(device)));
    }
    Log::Error(Str("interface renderer: no GLES device (", error, "); the interface is not drawn"));
  }
  return std::unique_ptr<UiRenderer>(new UiRenderer(CreateUiNullDevice()));
}

UiRenderer::UiRenderer(std::unique_ptr<UiDevice> device) : device_(std::move(device)) {}
// Defined here because destroying the unique_ptr needs the full UiDevice type, which the header
// only declares.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::HasDevice() const {
  return device_->HasDevice();
}

uint32_t UiRenderer::TextureFor(const UISprite* sprite) {
  if (!sprite) {
    const UiFont& font = UiFont::Default();
    const int size = font.coverage().empty() ? 1 : UiFont::kAtlasSize;
    const uint8_t none = 0;  // a font that failed to load: one clear texel
    const uint8_t* texels = font.coverage().empty() ? &none : font.coverage().data();
    if (atlas_ == 0) {
      atlas_ = device_->CreateCoverageTexture(size, size, texels);
    } else if (atlasVersion_ != font.version()) {
      // The same texture id is kept, so a changed atlas needs no new lookup elsewhere.
      device_->UpdateCoverageTexture(atlas_, size, size, texels);
    }
    atlasVersion_ = font.version();
    return atlas_;
  }
  auto [it, added] = sprites_.try_emplace(sprite, 0);
  // The map entry is made first and filled only when new, so a sprite used by several runs is
  // uploaded once.
  if (added) it->second = device_->CreateTexture(sprite->image());
  return it->second;
}

void UiRenderer::Draw(const UiMesh& mesh, glm::ivec2 viewport) {
  std::vector<UiDeviceDraw>& draws = draws_;
  draws.clear();
  for (const UiDraw& d : mesh.draws()) draws.push_back({TextureFor(d.sprite), d.first, d.count});
  // Counted before the early return, so an empty mesh resets the figures to zero.
  stats_.drawCalls = static_cast<int>(draws.size());
  stats_.vertices = static_cast<int>(mesh.vertices().size());
  if (draws.empty()) return;
  device_->Render(mesh.vertices(), draws, viewport);
}

}  // namespace sky
