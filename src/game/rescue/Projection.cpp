#include "game/rescue/Projection.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/screens/HUDPanel.h"

namespace game {
namespace {

constexpr int kReleaseTip = 0;
constexpr int kSlideTip = 1;

HUDPanel* Hud(const sky::Component& asking) {
  GameManager& gm = GameContext::Of(asking).game();
  sky::GameObject* hud = gm.panelManager ? gm.panelManager->hudPanel.get() : nullptr;
  return hud ? hud->GetComponent<HUDPanel>() : nullptr;
}

}  // namespace

void Projection::Describe(sky::FieldSet<Projection>& f) {
  f.Field("lineRenderer", &Projection::lineRenderer)
      .Field("layerMask", &Projection::layerMask)
      .Field("safeColor", &Projection::safeColor)
      .Field("check", &Projection::check);
}

void Projection::ChangeLineRendererState(bool value) {
  check = value;
  if (lineRenderer) lineRenderer->SetEnabled(value);
}

void Projection::Start() {
  if (!lineRenderer) return;
  warningColor = lineRenderer->startColor;
  lineRenderer->SetEnabled(check);
}

void Projection::Update() {
  if (!check) return;
  const glm::vec3 from = transform().position();
  sky::RaycastHit hit;
  // Trigger volumes count too: a death zone under the void is what the line reaches there.
  if (!sky::Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), &hit, sky::kInfiniteDistance,
                             layerMask, sky::QueryTriggers::Collide)) {
    return;  // nothing below: line and hints keep their last state
  }
  const sky::Collider* collider = hit.collider.get();
  overPlatform_ = collider && collider->gameObject().CompareTag("Platform");
  if (HUDPanel* hud = Hud(*this)) hud->ChangeHostageTip(overPlatform_ ? kReleaseTip : kSlideTip);
  sky::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  line->SetColor(overPlatform_ ? safeColor : warningColor);
  if (line->positionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, from);
  // Raised by 1 and moved back along the object's up: the hit point itself for an upright body.
  line->SetPosition(1, hit.point + glm::vec3(0.0f, 1.0f, 0.0f) - transform().up());
}

}  // namespace game
