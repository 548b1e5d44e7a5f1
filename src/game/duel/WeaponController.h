#pragma once
// Lets a gun enemy's animation events and its grab handling drive the grappling gun it holds,
// and checks before the first fight that the enemy really has a working gun: a Gun enemy whose
// template lacks the gun, its hook or the HUD's power bar fights bare-handed instead.

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class GrapplingGun;
class RagdollController;

class WeaponController : public sky::Component {
 public:
  sky::Ref<sky::GameObject> weapon;  // carries the enemy's grappling gun

  static void Describe(sky::FieldSet<WeaponController>& f);

  // Fires the gun's hook (the enemy's shooting animation event).
  void Shoot();
  // Reels the gun's hook home (the enemy was grabbed and went limp).
  void PullRope();
  // The gun on `weapon`; null without one.
  GrapplingGun* Gun() const;

  // What keeps `enemy` (a Gun enemy) from a duel, or empty when it can fight one.
  static std::string MissingForDuel(const RagdollController& enemy);
  // A Gun enemy that cannot fight a duel is told off in one error line naming its template and
  // becomes an ordinary enemy. Called by the ragdoll controller before its first frame.
  static void ArmGunEnemy(RagdollController& enemy);
};

}  // namespace game
