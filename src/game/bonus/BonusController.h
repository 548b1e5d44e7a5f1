#pragma once
// A bonus prize: counted as one of its platform's enemies. Roped and let go fully wrapped it
// spins for 1 s, bursts into falling pieces, drops its small chest (10 coins) and leaves the
// platform 1.1 s later.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace game {

class Platform;
class Player;
class RopeWrapper;

class BonusController : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<Platform> platform;
  sky::Ref<Player> player;
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<sky::GameObject> chest;  // carries the BonusChest
  sky::AssetRef<sky::Prefab> spinParticle;
  sky::Ref<sky::GameObject> mesh;                // the shell, hidden at the burst
  std::vector<sky::Ref<sky::GameObject>> bones;  // the pieces, shown at the burst
  sky::SequenceHandle spinCoroutine;

  static void Describe(sky::FieldSet<BonusController>& f);

  // Spin effect and the spin itself.
  void Spin();
  // Out of the platform's camera group and enemies, gone, and the platform's clear test.
  void Death();
  // 40 degrees per physics step about its own vertical axis, until stopped.
  sky::Sequence SpinSequence();
  // 1 s spin, burst, the chest opens 0.1 s later, gone 1 s after that.
  sky::Sequence OpenChestSequence();

  // Its rope grab.
  void Awake() override;
  // Player and platform; counts as one of the platform's enemies.
  void Start() override;
  // Play, not yet opening, with the level's player known.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Fully wrapped: spin and open; otherwise the band was taken back and it waits.
  void OnReleased(bool fullyWrapped) override;

  // True once the opening has begun: further ropes are ignored.
  bool Opening() const { return opening_; }

 private:
  void Burst();
  bool opening_ = false;
};

}  // namespace game
