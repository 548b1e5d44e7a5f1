#pragma once
// The rope grab of a touchable thing, beside its band: whether a touch counts now, the player's
// rope shot at it, the band woken and winding, the full wrap noticed once, and on release the rope
// and band let go as the thing wants. The thing itself only reacts, through IRopeGrabOwner on the
// same object. Touchables add it to their object on creation; it is never stored in assets.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Player;
class RopeWrapper;

// The touch a grab asks its owner about.
enum class RopeTouch { Down, Drag, Up };

// Where the player's rope flies on a grab. No player: no rope is shot (a ragdoll's controller
// shoots its own, a touch surface found nothing to stick to).
struct RopeAim {
  Player* player = nullptr;
  sky::Transform* target = nullptr;  // what the rope's end sticks to
  sky::Transform* lookAt = nullptr;  // what the player's hand turns to
};

// On a grab, whether the rope flies before the band starts winding or after.
enum class RopeOrder { RopeThenBand, BandThenRope };

// What a release does with the player's rope and the band.
enum class RopeLetGo {
  Keep,        // both stay: the owner's reaction takes them over (a swing, a tug of war, a throw)
  Unwind,      // the band unwinds; the rope is the owner's
  Pull,        // the rope comes back; the band goes on winding by itself
  PullUnwind,  // the rope comes back and the band unwinds
  PullHide,    // the rope comes back and the band is hidden at once
};

// What a grabbed thing hears from its grab. Implemented by the touchable beside the RopeGrab.
class IRopeGrabOwner {
 public:
  // Whether a touch of this kind counts now: controls on, the thing in a state to be roped. A
  // release that does not count leaves the grab held.
  virtual bool RopeTouchable(RopeTouch touch) = 0;
  // The band that winds round the thing; null when nothing winds (a touch surface).
  virtual RopeWrapper* RopeBand() const { return nullptr; }
  // The rope's aim, asked once per grab between OnGrabbing and OnGrabbed.
  virtual RopeAim Aim() { return {}; }
  // A counted touch went down: what the thing does before the rope flies (takes its handle).
  virtual void OnGrabbing() {}
  // After the rope and the band have started.
  virtual void OnGrabbed() {}
  // The band came full under the finger; once per grab, just before that drag's OnHeld.
  virtual void OnWrapped() {}
  // Every counted drag of a grab, wrapped or not yet.
  virtual void OnHeld(bool fullyWrapped) { (void)fullyWrapped; }
  // A counted release, after the rope and band were let go as set up.
  virtual void OnReleased(bool fullyWrapped) = 0;

 protected:
  ~IRopeGrabOwner() = default;
};

class RopeGrab : public sky::Component {
 public:
  enum class Phase { Idle, Wrapping, Wrapped };

  // How this thing's grab runs; set by the owner, read on each touch.
  struct Setup {
    RopeOrder order = RopeOrder::RopeThenBand;
    RopeLetGo early = RopeLetGo::PullUnwind;  // let go before the band came full
    RopeLetGo full = RopeLetGo::PullUnwind;   // let go fully wrapped
  };
  Setup setup;

  // The grab on `owner`'s object, added there the first time, run as `how` (call from the
  // owner's Awake).
  static RopeGrab& On(sky::Component& owner, const Setup& how);

  Phase phase() const { return phase_; }
  bool Held() const { return phase_ != Phase::Idle; }
  // The band is wound full now (whether or not a drag has noticed it yet).
  bool BandFull() const;
  // Ends a held grab without a release (the thing was switched off or broke): no rope or band
  // step and no reaction; the owner lets go its own way.
  void Drop() { phase_ = Phase::Idle; }

  // The owner on this object; named when missing, as the grab then ignores every touch.
  void Awake() override;
  void OnTouchDown() override;
  void OnTouchDrag() override;
  void OnTouchUp() override;

 private:
  RopeWrapper* Band() const;
  void StartBand();
  void LetGo(RopeLetGo how, Player* player);

  sky::Ref<IRopeGrabOwner> owner_;
  sky::Ref<Player> player_;  // whose rope this grab shot; the level's player when none was
  Phase phase_ = Phase::Idle;
};

}  // namespace game
