/*
 * Turns touches on one body part into a grab of the whole cat: touch down winds the band and tells
 * the CatController which part is held, touch up lets go again. The held flag lives in the
 * controller, not in the part.
 */
#include "game/encounters/CatMuscle.h"

#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/encounters/CatController.h"
#include "game/player/RopeWrapper.h"

namespace game {

void CatMuscle::Describe(sky::FieldSet<CatMuscle>& f) {
  f.Field("ropeWrapper", &CatMuscle::ropeWrapper);
}

void CatMuscle::Start() {
  catController = gameObject().GetComponentInParent<CatController>();
  transform().ReserveChildren(1);  // the rope's end rides on the part it holds
}

bool CatMuscle::Accepts() const {
  const CatController* cat = catController.get();
  return GameContext::Of(*this).InPlay() && cat && cat->Controllable &&
         cat->ragdolState != RagdolState::Dead;
}

void CatMuscle::OnTouchDown() {
  if (!Accepts()) return;
  if (RopeWrapper* wrapper = ropeWrapper.get()) {
    wrapper->gameObject().SetActive(true);
    wrapper->StartWrap();
  }
  catController->muscle = &transform();
  catController->SetHeld(true);
  catController->TouchedMuscle();
}

void CatMuscle::OnTouchUp() {
  // Accepts must come first: it proves catController non-null before Held is asked.
  if (!Accepts() || !catController->Held()) return;
  catController->SetHeld(false);
  if (ropeWrapper) ropeWrapper->StartUnwrap();
  catController->SetDefault();
}

}  // namespace game
