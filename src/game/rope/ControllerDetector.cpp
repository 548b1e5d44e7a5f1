/*
 * Turns a touch on a surface into a rope target: Start makes an empty marker object, and each Aim
 * casts a ray through the touch, moves the marker to the hit and returns it with the player and
 * this surface's transform.
 */
#include "game/rope/ControllerDetector.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/Throwable.h"

namespace game {

namespace {

constexpr float kRayLength = 1000.0f;

}  // namespace

void ControllerDetector::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::Pull, RopeLetGo::Pull});
}

void ControllerDetector::Start() {
  player = GameContext::Of(*this).player();
  platform = gameObject().GetComponentInParent<Platform>();
  if (sky::Scene* scene = gameObject().scene()) {
    clickedObject = scene->CreateGameObject(gameObject().name + " RopePoint");
    clickedObject->transform().ReserveChildren(1);  // the rope's end rides on the marker
  }
}

void ControllerDetector::OnDestroy() {
  // The marker is a scene root of its own: it goes with the surface that made it.
  sky::GameObject* marker = clickedObject.get();
  // There is no marker if Start found no scene, hence the null check.
  if (marker && marker->scene()) marker->scene()->Destroy(marker);
}

bool ControllerDetector::RopeTouchable(RopeTouch) {
  return GameContext::Of(*this).InPlay();
}

RopeAim ControllerDetector::Aim() {
  const sky::Camera* camera = sky::Camera::main();
  if (!camera) return {};
  const sky::Ray ray = camera->ScreenPointToRay(sky::Input::touchPosition());
  sky::RaycastHit hit;
  if (!sky::Physics::Raycast(ray.origin, ray.direction, &hit, kRayLength)) return {};
  // Stored before the marker and player are checked, so it changes even when the aim comes back
  // empty.
  worldPosition = hit.point;
  sky::GameObject* marker = clickedObject.get();
  Player* p = player.get();
  if (!marker || !p) return {};
  // Depth comes from the surface's origin, not the hit: a hit at (2, 5, 3.4) with the surface at z
  // 3 puts the marker at (2, 5, 3).
  marker->transform().SetPosition({hit.point.x, hit.point.y, transform().position().z});
  return {p, &marker->transform(), &transform()};
}

}  // namespace game
