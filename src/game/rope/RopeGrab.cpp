/*
 * Turns touch callbacks on a roped object into a small phase machine: a counted touch down starts
 * winding, a drag notices the full band once, and a counted release returns to idle. Each step
 * asks the owner on the same object whether the touch counts, then works the player's rope and the
 * band, then calls the owner's reaction. The player stored on touch down is the one whose rope is
 * pulled on release.
 */
#include "game/rope/RopeGrab.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"

namespace game {

RopeGrab& RopeGrab::On(sky::Component& owner, const Setup& how) {
  sky::GameObject& object = owner.gameObject();
  RopeGrab* grab = object.GetComponent<RopeGrab>();
  if (!grab) grab = object.AddComponent<RopeGrab>();
  // Written on every call, so a grab already on the object takes the new setup too.
  grab->setup = how;
  return *grab;
}

RopeWrapper* RopeGrab::Band() const {
  const IRopeGrabOwner* owner = owner_.get();
  return owner ? owner->RopeBand() : nullptr;
}

bool RopeGrab::BandFull() const {
  const RopeWrapper* band = Band();
  return band && band->wrapped;
}

void RopeGrab::Awake() {
  owner_ = GetComponent<IRopeGrabOwner>();
  if (owner_) return;
  sky::Log::Error(sky::Str("RopeGrab on '", gameObject().name,
                           "': no touchable beside it (IRopeGrabOwner); touches are ignored. "
                           "Add it from the touchable's Awake with RopeGrab::On"));
}

void RopeGrab::OnTouchDown() {
  IRopeGrabOwner* owner = owner_.get();
  if (!owner || !owner->RopeTouchable(RopeTouch::Down)) return;
  phase_ = Phase::Wrapping;
  owner->OnGrabbing();
  const RopeAim aim = owner->Aim();
  // Stored even when null, so the player of an earlier grab is not carried over into this one.
  player_ = aim.player;
  Player* player = aim.player;
  if (player) player->SetTargets(aim.target, aim.lookAt);
  if (player && setup.order == RopeOrder::RopeThenBand) player->ThrowRope();
  StartBand();
  if (player && setup.order == RopeOrder::BandThenRope) player->ThrowRope();
  owner->OnGrabbed();
}

void RopeGrab::OnTouchDrag() {
  IRopeGrabOwner* owner = owner_.get();
  if (!owner || phase_ == Phase::Idle || !owner->RopeTouchable(RopeTouch::Drag)) return;
  if (phase_ == Phase::Wrapping && BandFull()) {
    // Leaving Wrapping is what keeps OnWrapped from repeating; the OnHeld below already gets true
    // in this same drag.
    phase_ = Phase::Wrapped;
    owner->OnWrapped();
  }
  owner->OnHeld(phase_ == Phase::Wrapped);
}

void RopeGrab::OnTouchUp() {
  IRopeGrabOwner* owner = owner_.get();
  if (!owner || phase_ == Phase::Idle || !owner->RopeTouchable(RopeTouch::Up)) return;
  // Read at the release itself: the band may have come full since the last drag.
  const bool full = BandFull();
  // Idle before the owner's reaction, so Held() is false inside OnReleased.
  phase_ = Phase::Idle;
  Player* player = player_ ? player_.get() : GameContext::Of(*this).player();
  LetGo(full ? setup.full : setup.early, player);
  owner->OnReleased(full);
}

void RopeGrab::StartBand() {
  RopeWrapper* band = Band();
  if (!band) return;
  // The templates keep the band asleep until the first grab; asleep, it would never wrap.
  band->gameObject().SetActive(true);
  band->StartWrap();
}

void RopeGrab::LetGo(RopeLetGo how, Player* player) {
  RopeWrapper* band = Band();
  const bool pull =
      how == RopeLetGo::Pull || how == RopeLetGo::PullUnwind || how == RopeLetGo::PullHide;
  // Comes before the band check, so a grab without a band still gets its rope back.
  if (pull && player) player->PullRope();
  if (!band) return;
  if (how == RopeLetGo::Unwind || how == RopeLetGo::PullUnwind) band->StartUnwrap();
  if (how == RopeLetGo::PullHide) band->DisableWrap();
}

}  // namespace game
