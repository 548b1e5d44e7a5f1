/*
 * Draws the layers back to front into one viewport, sums the draw calls each renderer reports and
 * keeps the highest totals seen; a scene without a render or UI system skips that layer.
 */
#include "FrameDraws.h"

#include <algorithm>

#include "AdOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace sky::app {

FrameDraws::FrameDraws(Scene& scene, const AdOverlay& ads, UiDeviceKind device)
    : scene_(scene), ads_(ads), ui_(UiRenderer::Create(device)) {}

int FrameDraws::Draw(glm::ivec2 viewport) {
  int draws = 0;
  if (RenderSystem* render = scene_.GetSystem<RenderSystem>()) {
    render->DrawFrame(viewport);
    draws += render->stats().drawCalls;
    busiestTriangles_ = std::max(busiestTriangles_, render->stats().triangles);
  }
  if (UISystem* screens = scene_.GetSystem<UISystem>()) {
    screens->DrawFrame(*ui_, viewport);
    // Taken before the overlay goes through this same renderer, whose stats are read again after
    // it.
    draws += ui_->stats().drawCalls;
  }
  overlay_.Clear();
  ads_.Build(overlay_, viewport);
  if (!overlay_.vertices().empty()) {
    ui_->Draw(overlay_, viewport);
    draws += ui_->stats().drawCalls;
  }
  busiest_ = std::max(busiest_, draws);
  return draws;
}

}  // namespace sky::app
