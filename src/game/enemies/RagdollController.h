#pragma once
// Owns an active-ragdoll enemy's life: platform registration, going limp when grabbed or hit,
// the throw, health and damage, standing up again, and death. Its body parts (Muscle) call in.

#include <cstdint>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/RagdollState.h"

namespace sky {
class ConfigurableJoint;
class Puppet;
}  // namespace sky

namespace game {

class DeathManager;
class DragController;
class FaceManager;
class Platform;
class Player;
class RagdollMovement;

class RagdollController : public sky::Component, public IControllable {
 public:
  EnemyType enemyType = EnemyType::Normal;
  Gender gender = Gender::Male;
  int health = 1;
  bool hasWeapon = false;
  RagdollState ragdollState = RagdollState::Alive;
  sky::Ref<sky::Puppet> puppet;
  sky::Ref<sky::GameObject> pose;
  sky::Ref<sky::GameObject> spine;
  sky::Ref<sky::GameObject> spinParticle;
  sky::AssetRef<sky::Prefab> smokeParticle;
  sky::Ref<sky::GameObject> headshotTextParticle;
  sky::AssetRef<sky::Prefab> hitTextParticle;
  sky::Ref<sky::GameObject> vomitParticle;
  sky::AssetRef<sky::Prefab> deathPuff{"fx_death_puff"};  // the cloud of a body lost off the island
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<Player> player;
  sky::Ref<sky::Transform> muscle;
  sky::Ref<DragController> dragController;
  sky::Ref<Platform> platform;
  sky::Ref<FaceManager> faceManager;
  sky::Ref<RagdollMovement> ragdollMovement;

  static void Describe(sky::FieldSet<RagdollController>& f);

  RagdollPhase Phase() const { return phase_; }
  // Puts the body in `phase` directly, as a grab, a throw or standing up does (tests, tools).
  void SetPhase(RagdollPhase phase) { EnterPhase(phase); }
  // Grabbed since it last stood (thrown or not).
  bool IsDragging() const { return phase_ != RagdollPhase::Standing; }
  // Let go since it last stood.
  bool HasThrown() const { return phase_ == RagdollPhase::Thrown; }
  // Hit by an enemy or an item and not yet up again: it cannot be struck twice meanwhile.
  bool GettingDamage() const { return gettingDamage_; }
  void SetGettingDamage(bool value) { gettingDamage_ = value; }
  // This flight's scream has sounded.
  bool PlayScreamSFX() const { return playScreamSFX_; }
  // The standing height has been taken from the agent on the mesh.
  bool SetDefaultPosition() const { return setDefaultPosition_; }
  float DefaultYPosition() const { return defaultYPosition_; }

  // Tip enemies show the drag hint; the others start attacking after 0.1 to 0.5 s.
  void EnableControl() override;
  // Stops walking and attacking.
  void DisableControl() override;
  // The platform has the player and lets its enemies fight: one that gets up goes back at the
  // player only then (a body thrown over from the platform before can knock it down earlier).
  bool ControlEnabled() const { return controlEnabled_; }
  // On the drag handle: grabbed and not yet let go.
  bool Held() const { return held_; }
  // Grab of the body part in `muscle`: limp, hung on the joint, rope thrown, drag armed.
  void TouchedMuscle();
  // Records the body part grabbed or hit last.
  void SetMuscle(sky::Transform* muscle);
  // The wrap is complete: the drag starts moving the enemy; headshot text for a head.
  void FullyWrapped();
  // Release hint of a Tip enemy.
  void ShowReleaseTip();
  // Release: the throw, spin and revive.
  void ReleaseAndThrow();
  // Rope back, joint free, drag stopped.
  void StopControllable();
  // Limp: puppet and pose detached, puppet Dead, scared face.
  void GoLimp();
  // Hit by another enemy or an item: marked, revived later, damaged when `damageable`.
  void TakeHitByCollider(bool damageable);
  // One hit: 2 for a head, 1 otherwise; armour absorbs it while pieces remain; dies at 0.
  void Damage();
  // Knocks armour pieces off (more for a head).
  void TakeOffArmors();
  // Scream once per flight, spin particle, landing smoke and hit text.
  void ChangeActiveOfParticle(bool spin, bool damageable);
  // Hit text above the spine (beside it when struck by an item).
  void SpawnHitParticle(bool fromItem);
  // Back on the feet at a get-up moment: flags cleared, pose and puppet re-attached.
  void StandUp();
  // Death: leaves the platform's lists, dead look, removal 2 s later.
  void Dead();
  // Death off the island (the rim's death volume, or fallen out of the world): a puff of
  // cloud where the body is and its sound, then `Dead`.
  void FellOff();
  // Past its island's rim and below its top, or past it falling away after a throw (or out of
  // the world): the body cannot come back. O(colliders of the island), and only for a body below
  // where it stood or in a throw's flight.
  bool LostOverTheRim() const;
  // After 0.3 s (0 on a boss platform) hands the camera back to the nearest-enemy weighting.
  void LookClosestEnemy();
  sky::Sequence LookClosestEnemySequence();
  // After 0.1 s the puppet is Alive again (unless the enemy died meanwhile).
  void MakeAlive();
  sky::Sequence MakeAliveSequence();
  // After 2 s re-attaches pose and puppet and destroys the root.
  void DestroyMesh();
  sky::Sequence DestroyMeshSequence();

  // A Gun enemy that cannot duel is named (by its template) and fights bare-handed.
  void Awake() override;
  // Player, platform, sibling lookup, registration, angry face, boss health.
  void Start() override;
  // Captures the standing height the first time the agent is on the mesh; a body fallen far
  // below it (out of the world) dies.
  void Update() override;
  // Leaves the platform's lists when destroyed alive (the level unloading).
  void OnDestroy() override;

 private:
  // The body part a throw's trail follows: the puppet's hips, else the spine.
  sky::Transform* TrailBody() const;
  // Out of the platform's enemies and controllables; no clearance check.
  void LeavePlatform();
  // The one place the phase changes.
  void EnterPhase(RagdollPhase next);

  RagdollPhase phase_ = RagdollPhase::Standing;
  sky::SequenceHandle makeAliveCoroutine;
  sky::Ref<DeathManager> deathManager;
  bool gettingDamage_ = false;
  bool playScreamSFX_ = false;
  float defaultYPosition_ = 0.0f;
  bool setDefaultPosition_ = false;

  // From a grab to its release (or a death that drops the body): the release throws only then.
  bool held_ = false;
  // Between the platform's EnableControl and DisableControl.
  bool controlEnabled_ = false;
  // Bumped by a grab: revives started before it (repeated hits leave several) stand down.
  uint32_t reviveEpoch_ = 0;
};

}  // namespace game
