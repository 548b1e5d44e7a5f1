#pragma once
// The hook of a grappling gun: while it flies at the player it can be roped like any touchable
// thing; the moment its band is wound full, with the finger still down, the tug of war starts.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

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

class GrapplingHook : public sky::Component {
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

  // Player and collider; the hook rests ungrabbable on the gun.
  void Start() override;
  // Rope thrown at the hook.
  void OnTouchDown() override;
  // Wound full with the finger down: the tug of war.
  void OnTouchDrag() override;
  // Let go before the band was full: the rope comes back, the hook flies on.
  void OnTouchUp() override;

 private:
  bool Touchable() const;
  // The one place the phase changes.
  void EnterPhase(HookPhase next);

  HookPhase phase_ = HookPhase::OnGun;
};

}  // namespace game
