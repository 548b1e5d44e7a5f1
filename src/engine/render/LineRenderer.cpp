/*
 * Hands a list of points to the renderer as one coloured line. Enabling the component registers it
 * with the current RenderSystem and disabling it takes it out again; both do nothing when no
 * system exists. Submit is private and open to RenderSystem as a friend.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sky {

void LineRenderer::Describe(FieldSet<LineRenderer>& f) {
  f.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("width", &LineRenderer::width);
}

void LineRenderer::SetPositionCount(int count) {
  positions.resize(size_t(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
  if (index >= 0 && index < positionCount()) positions[size_t(index)] = position;
}

// A bad index gives the origin, which a caller cannot tell from a real point there.
glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[size_t(index)] : glm::vec3(0.0f);
}

void LineRenderer::OnEnable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Add(*this);
}

void LineRenderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Remove(*this);
}

void LineRenderer::Submit(Renderer& r) {
  if (useWorldSpace) {
    r.DrawLine(positions, startColor, endColor, width);
    return;
  }
  // Shrinking a vector keeps its memory, so this allocates only when the line outgrows its earlier
  // sizes.
  world_.resize(positions.size());
  const Transform& t = transform();
  for (size_t i = 0; i < positions.size(); ++i) world_[i] = t.TransformPoint(positions[i]);
  // Width follows the x scale alone: 0.05 at scale 2 draws 0.1. The floor keeps a zero or negative
  // scale from producing a zero or negative factor.
  r.DrawLine(world_, startColor, endColor, width * std::max(t.lossyScale().x, 1e-3f));
}

}  // namespace sky
