/*
 * Turns the callbacks of the rope grab into two things: a target tilt that Update eases the mesh
 * towards, and the held flag on the parent Pole, which moves the rope in its own physics step. The
 * mesh and the pole are both optional, and each works without the other.
 */
#include "game/rescue/PoleController.h"

#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/rescue/Pole.h"
#include "game/rope/RopeWrapper.h"

namespace game {
namespace {

constexpr float kTiltFactor = 4.0f;  // slerp factor per second
constexpr float kHeldPitch = 40.0f;

}  // namespace

void PoleController::Describe(sky::FieldSet<PoleController>& f) {
  f.Field("ropeWrapper", &PoleController::ropeWrapper)
      .Field("mesh", &PoleController::mesh)
      .Field("tip", &PoleController::tip);
}

void PoleController::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::PullUnwind});
}

void PoleController::Start() {
  player = GameContext::Of(*this).player();
  pole = gameObject().GetComponentInParent<Pole>();
}

void PoleController::Rotate() {
  if (!mesh) return;
  // At 60 frames per second t is about 0.07; a frame longer than 0.25 s would push it past 1 and
  // overshoot the target, hence the cap.
  const float t = glm::min(1.0f, kTiltFactor * sky::Time::deltaTime());
  mesh->SetLocalRotation(glm::slerp(mesh->localRotation(), targetEuler, t));
}

void PoleController::Update() {
  if (rotate) Rotate();
}

bool PoleController::RopeTouchable(RopeTouch touch) {
  // Only the Down touch needs the player; other touches pass on play state alone.
  return GameContext::Of(*this).InPlay() && (touch != RopeTouch::Down || player);
}

RopeWrapper* PoleController::RopeBand() const {
  return ropeWrapper.get();
}

RopeAim PoleController::Aim() {
  return {player.get(), ropeWrapper ? &ropeWrapper->transform() : &transform(), &transform()};
}

void PoleController::OnHeld(bool fullyWrapped) {
  if (!fullyWrapped) return;
  targetEuler = glm::quat(glm::radians(glm::vec3(kHeldPitch, 0.0f, 0.0f)));
  // Stays true after release, since Update must keep running to swing the mesh back.
  rotate = true;
  if (pole) pole->ChangeDirection(true);
}

void PoleController::OnReleased(bool) {
  // On release the tip shows again, unless the hostage has already been untied.
  if (tip) tip->SetActive(!(pole && pole->reachedTarget));
  targetEuler = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (pole) pole->ChangeDirection(false);
}

}  // namespace game
