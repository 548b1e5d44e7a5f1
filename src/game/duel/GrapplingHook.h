#pragma once
// The hook of a grappling gun: while it flies at the player it can be roped like any touchable
// thing; the moment its band is wound full, with the finger still down, the tug of war starts.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Collider;
}

namespace game {

class GrapplingGun;
class Player;
class RopeWrapper;

// Where the hook is in a duel.
enum class HookPhase {
  OnGun,    // at rest on the gun, or reeled home: not grabbable
  Flying,   // fired at the player: the touch target is live
  Tugging,  // wound full and held: the tug of war has it
};

class GrapplingHook : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<GrapplingGun> grapplingGun;
  sky::Ref<Player> player;
  sky::Ref<sky::Collider> boxCollider;  // the touch target, live only while grabbable

  static void Describe(sky::FieldSet<GrapplingHook>& f);

  HookPhase Phase() const { return phase_; }
  // Grabbable: in flight and not yet in a tug of war.
  bool Controllable() const { return phase_ == HookPhase::Flying; }

  // Grabbable: the touch target is live.
  void EnableController();
  // Not grabbable; a rope on the hook comes back and its band unwinds.
  void DisableController();
  // The player's rope is on this hook.
  bool Roped() const;

  // Its rope grab.
  void Awake() override;
  // Player and collider; the hook rests ungrabbable on the gun.
  void Start() override;
  // Grabbable in play by a player free to act; a drag or release only while the rope is on it.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Wound full with the finger down: the tug of war.
  void OnWrapped() override;
  // Let go before the band was full: the rope has come back, the hook flies on. Once wound full
  // the tug of war holds the rope.
  void OnReleased(bool fullyWrapped) override;

 private:
  bool Touchable() const;
  // The one place the phase changes.
  void EnterPhase(HookPhase next);

  HookPhase phase_ = HookPhase::OnGun;
  sky::Ref<RopeGrab> grab_;
};

}  // namespace game
