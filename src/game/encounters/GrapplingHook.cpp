#include "game/encounters/GrapplingHook.h"

#include "engine/physics/Collider.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/encounters/GrapplingGun.h"
#include "game/player/Player.h"
#include "game/player/RopeWrapper.h"

namespace game {

void GrapplingHook::Describe(sky::FieldSet<GrapplingHook>& f) {
  f.Field("ropeWrapper", &GrapplingHook::ropeWrapper)
      .Field("grapplingGun", &GrapplingHook::grapplingGun);
}

void GrapplingHook::Start() {
  player = GameContext::Of(*this).player();
  boxCollider = GetComponent<sky::Collider>();
  transform().ReserveChildren(1);  // the rope's end rides on the hook it holds
  // Fired at once by a host already attacking on its first frame: the hook stays grabbable.
  if (!Controllable && boxCollider) boxCollider->SetEnabled(false);
}

void GrapplingHook::EnableController() {
  if (!boxCollider) boxCollider = GetComponent<sky::Collider>();
  if (boxCollider) boxCollider->SetEnabled(true);
  Controllable = true;
}

bool GrapplingHook::Roped() const {
  return player && player->ropeTarget.get() == &transform();
}

void GrapplingHook::DisableController() {
  if (boxCollider) boxCollider->SetEnabled(false);
  Controllable = false;
  // The player's rope may be on something else by now (an enemy grabbed while the hook flew).
  if (Roped()) {
    player->PullRope();
    player->SetTargets(nullptr, nullptr);
  }
  if (RopeWrapper* wrapper = ropeWrapper.get()) wrapper->StartUnwrap();
}

bool GrapplingHook::Touchable() const {
  if (!player) return false;
  return GameContext::Of(*this).InPlay() && Controllable && player->Controllable;
}

void GrapplingHook::OnTouchDown() {
  if (!player) player = GameContext::Of(*this).player();
  if (!Touchable()) return;
  player->SetTargets(&transform(), &transform());
  player->ThrowRope();
  if (RopeWrapper* wrapper = ropeWrapper.get()) {
    wrapper->gameObject().SetActive(true);
    wrapper->StartWrap();
  }
}

void GrapplingHook::OnTouchDrag() {
  if (!Touchable() || !Roped() || !ropeWrapper || !ropeWrapper->wrapped) return;
  Controllable = false;
  if (GrapplingGun* gun = grapplingGun.get()) gun->Fight();
}

void GrapplingHook::OnTouchUp() {
  if (!GameContext::Of(*this).InPlay() || !Roped()) return;
  if (ropeWrapper && ropeWrapper->wrapped) return;  // the tug of war holds the rope
  player->PullRope();
  player->SetTargets(nullptr, nullptr);
  if (RopeWrapper* wrapper = ropeWrapper.get()) wrapper->StartUnwrap();
}

}  // namespace game
