/*
 * Passes fire and reel-in calls on to the gun carried by `weapon`, and decides whether a Gun enemy
 * may duel at all. The gun is looked up afresh on each call, so nothing is cached here and a
 * carrier without one turns both calls into no-ops. ArmGunEnemy acts on the text MissingForDuel
 * returns, where an empty string means the enemy keeps its type.
 */
#include "game/duel/WeaponController.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/duel/GrapplingGun.h"
#include "game/duel/GrapplingHook.h"
#include "game/enemies/RagdollController.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/UIPowerSlider.h"

namespace game {
namespace {

// Walks from the game manager to the HUD's slider; a null at any step carries through to false.
bool HudHasPowerBar(const sky::Component& asking) {
  GameManager& gm = GameContext::Of(asking).game();
  PanelManager* panels = gm.panelManager.get();
  sky::GameObject* hudObject = panels ? panels->hudPanel.get() : nullptr;
  const HUDPanel* hud = hudObject ? hudObject->GetComponent<HUDPanel>() : nullptr;
  sky::GameObject* bar = hud ? hud->powerSlider.get() : nullptr;
  return bar && bar->GetComponent<UIPowerSlider>();
}

}  // namespace

void WeaponController::Describe(sky::FieldSet<WeaponController>& f) {
  f.Field("weapon", &WeaponController::weapon);
}

GrapplingGun* WeaponController::Gun() const {
  sky::GameObject* carrier = weapon.get();
  return carrier ? carrier->GetComponent<GrapplingGun>() : nullptr;
}

void WeaponController::Shoot() {
  if (GrapplingGun* gun = Gun()) gun->Shoot();
}

void WeaponController::PullRope() {
  if (GrapplingGun* gun = Gun()) gun->Pull();
}

// The order matters: the gun is dereferenced only once found, its hook only once the reference is
// known to be set. The first failure is the one reported.
std::string WeaponController::MissingForDuel(const RagdollController& enemy) {
  const WeaponController* controller = enemy.GetComponent<WeaponController>();
  if (!controller) return "no WeaponController";
  const GrapplingGun* gun = controller->Gun();
  if (!gun) return "its WeaponController's weapon has no GrapplingGun";
  if (!gun->hook) return "its grappling gun has no hook";
  if (!gun->hook->GetComponent<GrapplingHook>())
    return "its grappling gun's hook has no GrapplingHook";
  if (!gun->hookPosition) return "its grappling gun has no hookPosition";
  if (!HudHasPowerBar(enemy)) return "the HUD has no power slider for the duel";
  return {};
}

void WeaponController::ArmGunEnemy(RagdollController& enemy) {
  if (enemy.enemyType != EnemyType::Gun) return;
  const std::string missing = MissingForDuel(enemy);
  if (missing.empty()) return;
  sky::Log::Error(
      sky::Str("Gun enemy '", enemy.gameObject().name, "': ", missing, "; it fights bare-handed"));
  // With the type changed, a second call returns at the first test and logs nothing more.
  enemy.enemyType = EnemyType::Normal;
}

}  // namespace game
