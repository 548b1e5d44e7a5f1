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

class GrapplingHook : public sky::Component {
 public:
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<GrapplingGun> grapplingGun;
  sky::Ref<Player> player;
  sky::Ref<sky::Collider> boxCollider;  // the touch target, live only while grabbable
  bool Controllable = false;

  static void Describe(sky::FieldSet<GrapplingHook>& f);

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
};

}  // namespace game
