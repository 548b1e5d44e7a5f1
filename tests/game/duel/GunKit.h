#pragma once
// Builders for a Gun enemy's equipment as the templates lay it out: the HUD's power bar and tap
// hint on the game manager's panel manager, and a grappling gun (rest marker, hose, hook with
// its band and spinning model) under an enemy root with the WeaponController that drives it.

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UISlider.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/duel/GrapplingGun.h"
#include "game/duel/GrapplingHook.h"
#include "game/duel/WeaponController.h"
#include "game/enemies/RagdollController.h"
#include "game/player/Rotation.h"
#include "game/rope/RopeWrapper.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/UIPowerSlider.h"
#include "support/SceneHarness.h"

namespace game::testing {

struct DuelHud {
  HUDPanel* hud = nullptr;
  sky::GameObject* tapTip = nullptr;
  sky::UISlider* slider = nullptr;  // null without a power bar
  UIPowerSlider* power = nullptr;
};

// The HUD the duel shows its power bar on, reached through `gm`'s panel manager.
inline DuelHud MakeDuelHud(sky::testing::SceneHarness& h, GameManager& gm, bool powerBar = true) {
  DuelHud d;
  PanelManager* panels = gm.gameObject().GetComponent<PanelManager>();
  if (!panels) panels = gm.gameObject().AddComponent<PanelManager>();
  gm.panelManager = panels;
  sky::GameObject* hudObject = h.Create("HUD");
  d.hud = hudObject->AddComponent<HUDPanel>();
  panels->hudPanel = hudObject;
  d.tapTip = h.Create("TapTip", hudObject);
  d.tapTip->SetActive(false);
  d.hud->tapTip = d.tapTip;
  if (!powerBar) return d;
  sky::GameObject* bar = h.Create("PowerSlider", hudObject);
  bar->SetActive(false);
  d.slider = bar->AddComponent<sky::UISlider>();
  d.slider->minValue = 0.0f;
  d.slider->maxValue = 1.0f;
  d.power = bar->AddComponent<UIPowerSlider>();
  d.hud->powerSlider = bar;
  return d;
}

struct GunParts {
  WeaponController* weapon = nullptr;  // null when not asked for
  GrapplingGun* gun = nullptr;         // null when not asked for
  GrapplingHook* hook = nullptr;       // null when not asked for
  sky::GameObject* hose = nullptr;
  sky::GameObject* meshRoot = nullptr;
};

struct GunSetup {
  bool weaponController = true;
  bool gun = true;
  bool hook = true;
};

// A gun at the root's origin whose hook rests 0.4 ahead of it; build it before the root wakes.
inline GunParts GiveGrapplingGun(sky::testing::SceneHarness& h, RagdollController& host,
                                 const GunSetup& setup = {}) {
  GunParts p;
  sky::GameObject& root = host.gameObject();
  if (setup.weaponController) p.weapon = root.AddComponent<WeaponController>();
  sky::GameObject* gunObject = h.Create("GrapplingGun", &root);
  if (p.weapon) p.weapon->weapon = gunObject;
  if (!setup.gun) return p;
  p.gun = gunObject->AddComponent<GrapplingGun>();
  p.gun->host = &host;
  p.meshRoot = h.Create("MeshRoot", gunObject);
  p.gun->meshRoot = &p.meshRoot->transform();
  sky::GameObject* rest = h.Create("HookPosition", p.meshRoot);
  rest->transform().SetLocalPosition({0, 0, 0.4f});
  p.gun->hookPosition = &rest->transform();
  p.hose = h.Create("Hose", gunObject);
  p.hose->SetActive(false);
  p.gun->hose = p.hose;
  if (!setup.hook) return p;
  sky::GameObject* hook = h.Create("Hook", p.meshRoot);
  hook->transform().SetLocalPosition({0, 0, 0.4f});
  hook->AddComponent<sky::RigidBody>()->isKinematic = true;
  sky::Collider* box = hook->AddComponent<sky::Collider>();
  box->isTrigger = true;
  box->touchable = true;
  p.hook = hook->AddComponent<GrapplingHook>();
  p.hook->grapplingGun = p.gun;
  p.hook->ropeWrapper = h.Create("RopeWrapper", hook)->AddComponent<RopeWrapper>();
  Rotation* spin = h.Create("Model", hook)->AddComponent<Rotation>();
  spin->z = true;
  spin->speed = 540;
  spin->SetEnabled(false);
  p.gun->hookRotation = spin;
  p.gun->hook = hook;
  p.gun->grapplingHook = p.hook;
  return p;
}

}  // namespace game::testing
