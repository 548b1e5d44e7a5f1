/*
 * Lets the player's rope grab a grappling hook in flight and tells the gun once the rope's band is
 * complete. The gun opens the hook to touches when it shoots and closes it when it reels in or
 * strikes; phase_ follows along from Flying to Tugging and back to OnGun.
 */
#include "game/duel/GrapplingHook.h"

#include "engine/physics/Collider.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/duel/GrapplingGun.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"

namespace game {

void GrapplingHook::Describe(sky::FieldSet<GrapplingHook>& f) {
  f.Field("ropeWrapper", &GrapplingHook::ropeWrapper)
      .Field("grapplingGun", &GrapplingHook::grapplingGun);
}

void GrapplingHook::Awake() {
  grab_ = &RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::Keep});
}

void GrapplingHook::Start() {
  player = GameContext::Of(*this).player();
  boxCollider = GetComponent<sky::Collider>();
  transform().ReserveChildren(1);  // the rope's end rides on the hook it holds
  // Fired at once by a host already attacking on its first frame: the hook stays grabbable.
  if (!Controllable() && boxCollider) boxCollider->SetEnabled(false);
}

// The gun may shoot before Start has run, so the collider is looked up here too.
void GrapplingHook::EnableController() {
  if (!boxCollider) boxCollider = GetComponent<sky::Collider>();
  if (boxCollider) boxCollider->SetEnabled(true);
  EnterPhase(HookPhase::Flying);
}

void GrapplingHook::EnterPhase(HookPhase next) {
  phase_ = next;
}

bool GrapplingHook::Roped() const {
  return player && player->ropeTarget.get() == &transform();
}

// The phase becomes OnGun as soon as the reel-in or strike begins, even though the hook may still
// be in the air.
void GrapplingHook::DisableController() {
  if (boxCollider) boxCollider->SetEnabled(false);
  EnterPhase(HookPhase::OnGun);
  if (grab_) grab_->Drop();
  // The player's rope may be on something else by now (an enemy grabbed while the hook flew).
  if (Roped()) {
    player->PullRope();
    player->SetTargets(nullptr, nullptr);
  }
  if (RopeWrapper* wrapper = ropeWrapper.get()) wrapper->StartUnwrap();
}

bool GrapplingHook::Touchable() const {
  if (!player) return false;
  return GameContext::Of(*this).InPlay() && Controllable() && player->Controllable;
}

// A release asks for less than a press or drag: the tug of war sets the player's Controllable to
// false, and a finger lifted during it must still count.
bool GrapplingHook::RopeTouchable(RopeTouch touch) {
  switch (touch) {
    case RopeTouch::Down:
      if (!player) player = GameContext::Of(*this).player();
      return Touchable();
    case RopeTouch::Drag:
      return Touchable() && Roped();
    case RopeTouch::Up:
      return GameContext::Of(*this).InPlay() && Roped();
  }
  return false;
}

RopeWrapper* GrapplingHook::RopeBand() const {
  return ropeWrapper.get();
}

RopeAim GrapplingHook::Aim() {
  return {player.get(), &transform(), &transform()};
}

// Fight ignores the call unless the hook is still on its way to the player.
void GrapplingHook::OnWrapped() {
  EnterPhase(HookPhase::Tugging);
  if (GrapplingGun* gun = grapplingGun.get()) gun->Fight();
}

// A band completed before the release keeps the rope on the hook for the tug of war; an incomplete
// one clears the player's targets.
void GrapplingHook::OnReleased(bool fullyWrapped) {
  if (!fullyWrapped) player->SetTargets(nullptr, nullptr);
}

}  // namespace game
