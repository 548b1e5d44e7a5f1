#pragma once
// The landing guide under a dragged hostage: a line straight down to whatever lies below, in the
// safe colour over a platform and the warning colour elsewhere; it switches the HUD's hostage
// hints to match (release over a platform, slide elsewhere). One ray cast per frame while on.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class LineRenderer;
}

namespace game {

class Projection : public sky::Component {
 public:
  sky::Ref<sky::LineRenderer> lineRenderer;
  uint32_t layerMask = ~0u;
  glm::vec4 safeColor{0.2f, 0.95f, 0.3f, 1.0f};
  glm::vec4 warningColor{1.0f, 0.2f, 0.2f, 1.0f};  // replaced by the line's own start colour
  bool check = false;

  static void Describe(sky::FieldSet<Projection>& f);

  // Switches the guide (and the drawing of its line) on or off.
  void ChangeLineRendererState(bool value);
  // True when the last ray found a collider tagged "Platform" below.
  bool OverPlatform() const { return overPlatform_; }

  // The warning colour is the line template's own colour; the line starts hidden.
  void Start() override;
  // The ray down, the line's colour and ends, the HUD hint.
  void Update() override;

 private:
  bool overPlatform_ = false;
};

}  // namespace game
