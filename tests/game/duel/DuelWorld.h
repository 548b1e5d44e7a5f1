#pragma once
// A Gun enemy (the enemies fixture's ragdoll) standing 10 units in front of the player, holding
// a grappling gun whose hook rests at the player's height, with the HUD's power bar and tap
// hint; the scene is in play.

#include <gtest/gtest.h>

#include "../enemies/EnemyFixture.h"
#include "engine/ui/UISlider.h"
#include "game/core/PanelManager.h"
#include "game/encounters/GrapplingGun.h"
#include "game/encounters/GrapplingHook.h"
#include "game/encounters/WeaponController.h"
#include "game/player/Rotation.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/UIPowerSlider.h"

namespace game::testing {

struct DuelSetup {
  bool weaponController = true;
  bool gun = true;
  bool hook = true;
  bool powerBar = true;
};

class DuelWorld : public EnemyFixture {
 protected:
  static constexpr float kHookZ = 10.0f;  // the player stands at the origin

  DuelWorld() {
    player->transform().SetPosition({0, 0, 0});
    panels = gameManager->gameObject().AddComponent<PanelManager>();
    gameManager->panelManager = panels;
    sky::GameObject* hudObject = h.Create("HUD");
    hud = hudObject->AddComponent<HUDPanel>();
    panels->hudPanel = hudObject;
    tapTip = h.Create("TapTip", hudObject);
    tapTip->SetActive(false);
    hud->tapTip = tapTip;
  }

  // The host and its gun, settled (registered, started, with the player and the drag).
  void MakeDuel(const DuelSetup& setup = {}) {
    if (setup.powerBar) {
      sky::GameObject* bar = h.Create("PowerSlider", &hud->gameObject());
      bar->SetActive(false);
      slider = bar->AddComponent<sky::UISlider>();
      slider->minValue = 0.0f;
      slider->maxValue = 1.0f;
      power = bar->AddComponent<UIPowerSlider>();
      hud->powerSlider = bar;
    }
    host = MakeRagdoll({.position = {0, 0, kHookZ - 0.4f}, .type = EnemyType::Gun, .wake = false});
    if (setup.weaponController) weapon = host.root->AddComponent<WeaponController>();
    sky::GameObject* gunObject = h.Create("GrapplingGun", host.root);
    gunObject->transform().SetLocalPosition({0, 0, 0});
    if (weapon) weapon->weapon = gunObject;
    if (setup.gun) MakeGun(*gunObject, setup.hook);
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
    hookCtrl->OnTouchDown();
    hookCtrl->ropeWrapper->wrapped = true;
    hookCtrl->OnTouchDrag();
  }
  glm::vec3 HookAt() const { return gun->hook->transform().position(); }

  PanelManager* panels = nullptr;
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
  sky::GameObject* hookPosition = nullptr;

 private:
  void MakeGun(sky::GameObject& gunObject, bool withHook) {
    gun = gunObject.AddComponent<GrapplingGun>();
    gun->host = host.ctrl;
    meshRoot = h.Create("MeshRoot", &gunObject);
    gun->meshRoot = &meshRoot->transform();
    hookPosition = h.Create("HookPosition", meshRoot);
    hookPosition->transform().SetLocalPosition({0, 0, 0.4f});
    gun->hookPosition = &hookPosition->transform();
    hose = h.Create("Hose", &gunObject);
    hose->SetActive(false);
    gun->hose = hose;
    if (!withHook) return;
    sky::GameObject* hook = h.Create("Hook", meshRoot);
    hook->transform().SetLocalPosition({0, 0, 0.4f});
    hook->AddComponent<sky::RigidBody>()->isKinematic = true;
    sky::Collider* box = hook->AddComponent<sky::Collider>();
    box->isTrigger = true;
    box->touchable = true;
    hookCtrl = hook->AddComponent<GrapplingHook>();
    hookCtrl->grapplingGun = gun;
    sky::GameObject* band = h.Create("RopeWrapper", hook);
    hookCtrl->ropeWrapper = band->AddComponent<RopeWrapper>();
    sky::GameObject* model = h.Create("Model", hook);
    gun->hookRotation = model->AddComponent<Rotation>();
    gun->hookRotation->speed = 540;
    gun->hookRotation->z = true;
    gun->hookRotation->SetEnabled(false);
    gun->hook = hook;
    gun->grapplingHook = hookCtrl;
  }
};

}  // namespace game::testing
