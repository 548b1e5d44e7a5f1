#pragma once
// Walking and attacking of a ragdoll enemy: runs at the player on the navigation mesh and
// punches, or (Gun enemy) turns to face the player and shoots its grappling gun.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
class NavMeshAgent;
}  // namespace sky

namespace game {

class Player;
class RagdollController;

class RagdollMovement : public sky::Component {
 public:
  bool attack = false;
  bool look = false;
  sky::Ref<sky::GameObject> mesh;
  sky::Ref<sky::NavMeshAgent> agent;
  sky::Ref<Player> player;
  sky::SequenceHandle attackCoroutine;
  sky::Ref<RagdollController> ragdollController;
  sky::Ref<sky::Animator> animator;
  float defaultSpeed = 0.0f;

  static void Describe(sky::FieldSet<RagdollMovement>& f);

  bool Look() const { return look; }
  void SetLook(bool value) { look = value; }

  // Starts attacking after `waitTime` seconds (a Gun enemy starts aiming at once).
  void Attack(float waitTime);
  sky::Sequence AttackSequence(float waitTime);
  // A gunner's attack: it turns to aim once the wait is over and the player stands on its island.
  sky::Sequence AimGunSequence(float waitTime);
  bool PlayerStandsHere() const;
  // Stops moving and attacking; the animator is reset and disabled.
  void Stop();
  // Reached the player: agent off, punch, the level is lost.
  void Punch();
  // Gun enemy: shoot animation 0.25 s after facing the player.
  sky::Sequence ShootSequence();
  // Back to the idle animation 0.1 s after a punch.
  sky::Sequence IdleSequence();

  // Agent, its speed, player and controller.
  void Awake() override;
  // Turning towards the player, punch distance and chase.
  void Update() override;

 private:
  // Turns `mesh` towards the player at 3 radians per second; true once it faces the player.
  bool TurnToPlayer(const glm::vec3& playerPosition);
  // The animator plays again after Stop switched it off (a revived enemy attacking anew).
  void WakeAnimator();
  void SetAction(int value);

  // Bumped by Stop: an attack start or shot still waiting from before must not fire afterwards
  // (attackCoroutine only holds the latest of them).
  uint32_t stopEpoch_ = 0;
};

}  // namespace game
