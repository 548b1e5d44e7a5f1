/*
 * Turns a touch on one body part into calls on the cat found among its parents: a grab hands over
 * this part and starts the limp drag, a release starts the revival. The held flag lives on the
 * cat, so its parts share it.
 */
#include "game/puzzles/CatMuscle.h"

#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/puzzles/CatController.h"
#include "game/rope/RopeWrapper.h"

namespace game {

void CatMuscle::Describe(sky::FieldSet<CatMuscle>& f) {
  f.Field("ropeWrapper", &CatMuscle::ropeWrapper);
}

void CatMuscle::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::Unwind, RopeLetGo::Unwind});
}

void CatMuscle::Start() {
  catController = gameObject().GetComponentInParent<CatController>();
  transform().ReserveChildren(1);  // the rope's end rides on the part it holds
}

bool CatMuscle::Accepts() const {
  const CatController* cat = catController.get();
  return GameContext::Of(*this).InPlay() && cat && cat->Controllable &&
         cat->ragdollState != RagdollState::Dead;
}

bool CatMuscle::RopeTouchable(RopeTouch touch) {
  // Accepts() fails without a cat, so the order of the && guards the use of catController.
  return Accepts() && (touch != RopeTouch::Up || catController->Held());
}

RopeWrapper* CatMuscle::RopeBand() const {
  return ropeWrapper.get();
}

void CatMuscle::OnGrabbed() {
  // Set before TouchedMuscle(), which attaches the joint to this part.
  catController->muscle = &transform();
  catController->SetHeld(true);
  catController->TouchedMuscle();
}

void CatMuscle::OnReleased(bool) {
  catController->SetHeld(false);
  catController->ReleaseAndRevive();
}

}  // namespace game
