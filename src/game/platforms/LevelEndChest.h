#pragma once
// The level-end chest on a level's last platform: usable once the player has arrived; roped and
// let go fully wrapped it spins for 1 s, opens, pays 25 coins (50 on a boss level) and completes
// the level. On the very first level a hint points at it.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Animator;
}

namespace game {

class Platform;
class Player;
class RopeWrapper;

class LevelEndChest : public sky::Component, public IControllable, public IRopeGrabOwner {
 public:
  sky::Ref<sky::Animator> animator;  // trigger "Open"
  sky::Ref<RopeWrapper> ropeWrapper;
  float spinForce = 300.0f;  // degrees per frame, dying out while it spins
  sky::AssetRef<sky::Prefab> plusText;
  sky::Ref<sky::GameObject> effect;
  sky::Ref<sky::GameObject> tip;
  sky::Ref<Player> player;
  sky::Ref<Platform> platform;
  bool spin = false;
  bool canControl = false;

  static void Describe(sky::FieldSet<LevelEndChest>& f);

  // The player has arrived: the chest may be roped (hint shown on level 1).
  void EnableControl() override;
  void DisableControl() override;
  // Spins and opens 1 s later.
  void StartSpin();
  // Stops spinning, faces front again and opens.
  void StopSpin();
  // One frame of spin about the chest's own vertical axis.
  void SpinMove();
  // Lid open, coins paid, reward text, effect and the level complete.
  void OpenChest();

  // Its rope grab.
  void Awake() override;
  // Player and platform; joins the platform's control list.
  void Start() override;
  // The dying spin.
  void Update() override;
  // Play and arrived at; once it spins the chest is spent (a second rope would pay it again).
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Roped: the first level's pointer and the hint are done.
  void OnGrabbed() override;
  // Fully wrapped: spin and open (the band hidden); otherwise the band was taken back.
  void OnReleased(bool fullyWrapped) override;
  // Out of the platform's control list.
  void OnDestroy() override;

  // True once the spin has begun: the chest opens once and pays once.
  bool Used() const { return used_; }

 private:
  sky::Sequence StopSpinLaterSequence();
  bool IsFirstLevel() const;
  bool used_ = false;
};

}  // namespace game
