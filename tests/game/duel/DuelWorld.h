#pragma once
// A Gun enemy (the enemies fixture's ragdoll) standing 10 units in front of the player, holding
// a grappling gun whose hook rests at the player's height, with the HUD's power bar and tap
// hint; the scene is in play.

#include <gtest/gtest.h>

#include "../GrabTouch.h"
#include "../enemies/EnemyFixture.h"
#include "GunKit.h"

namespace game::testing {

struct DuelSetup {
  GunSetup gun;
  bool powerBar = true;
};

class DuelWorld : public EnemyFixture {
 protected:
  static constexpr float kHookZ = 10.0f;  // the player stands at the origin

  DuelWorld() { player->transform().SetPosition({0, 0, 0}); }

  // The host and its gun, settled (registered, started, with the player and the drag).
  void MakeDuel(const DuelSetup& setup = {}) {
    const DuelHud d = MakeDuelHud(h, *gameManager, setup.powerBar);
    hud = d.hud;
    tapTip = d.tapTip;
    slider = d.slider;
    power = d.power;
    host = MakeRagdoll({.position = {0, 0, kHookZ - 0.4f}, .type = EnemyType::Gun, .wake = false});
    const GunParts parts = GiveGrapplingGun(h, *host.ctrl, setup.gun);
    weapon = parts.weapon;
    gun = parts.gun;
    hookCtrl = parts.hook;
    hose = parts.hose;
    meshRoot = parts.meshRoot;
    host.root->SetActive(true);
    Settle({&host});
    if (gun) gun->player = player;
    if (hookCtrl) hookCtrl->player = player;
  }

  // The power bar stops draining and holds `value` (the taps a test does not make).
  void HoldPower(float value) {
    power->StopAllSequences();
    slider->SetValue(value);
  }
  // The roped hook's band is full with the finger still down: the tug of war starts.
  void RopeAndWrap() {
    SendTouchDown(*hookCtrl);
    hookCtrl->ropeWrapper->wrapped = true;
    SendTouchDrag(*hookCtrl);
  }
  glm::vec3 HookAt() const { return gun->hook->transform().position(); }

  HUDPanel* hud = nullptr;
  sky::GameObject* tapTip = nullptr;
  sky::UISlider* slider = nullptr;
  UIPowerSlider* power = nullptr;
  RagdollEnemy host;
  WeaponController* weapon = nullptr;
  GrapplingGun* gun = nullptr;
  GrapplingHook* hookCtrl = nullptr;
  sky::GameObject* hose = nullptr;
  sky::GameObject* meshRoot = nullptr;
};

}  // namespace game::testing
