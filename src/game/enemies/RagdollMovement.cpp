/*
 * Drives an enemy's attack through two flags that delayed sequences set and Update acts on. Attack
 * picks the sequence by enemy type: after its wait a Gun enemy gets only `look`, so it turns on
 * the spot and shoots, while the others get `look` and `attack` and run at the player. Update
 * turns the mesh while `look` is set, then chases or punches while `attack` is set. Stop raises
 * `stopEpoch_`; attack starts and shots compare it with the copy they took before waiting and end
 * if it has changed.
 */
#include "game/enemies/RagdollMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"  // completes the agent header's surface Ref
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"

namespace game {

namespace {

constexpr float kTurnRate = 3.0f;        // radians per second
constexpr float kFacingDot = 0.999999f;  // rotations this close count as equal
constexpr float kPunchDistance = 4.0f;   // root to player
constexpr float kShootDelay = 0.25f;     // after facing the player
constexpr float kIdleAfterPunch = 0.1f;
constexpr int kActionIdle = 0;
constexpr int kActionAttack = 1;
constexpr int kActionShoot = 2;

// `direction` must not be zero, since normalizing divides by its length; TurnToPlayer returns
// before getting here when the player is straight above or below.
glm::quat LookRotation(const glm::vec3& direction) {
  return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
}

// `from` turned towards `to` by at most `maxRadians`, keeping the length of `from`.
glm::vec3 RotateTowards(const glm::vec3& from, const glm::vec3& to, float maxRadians) {
  const float length = glm::length(from);
  if (length < 1e-6f) return to;
  const glm::vec3 a = from / length;
  const glm::vec3 b = glm::normalize(to);
  // Rounding can push the dot of two unit vectors just past 1, where acos gives NaN, hence the
  // clamp.
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (angle <= maxRadians || angle < 1e-6f) return b * length;
  glm::vec3 axis = glm::cross(a, b);
  // Facing straight away: any turn is as good, so turn about the vertical.
  if (glm::length(axis) < 1e-6f) axis = glm::vec3(0, 1, 0);
  // At 60 frames a second the step is 3 / 60 = 0.05 radians, so a half turn takes a little over a
  // second.
  return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * length;
}

}  // namespace

void RagdollMovement::Describe(sky::FieldSet<RagdollMovement>& f) {
  f.Field("mesh", &RagdollMovement::mesh).Field("animator", &RagdollMovement::animator);
}

void RagdollMovement::Attack(float waitTime) {
  const bool gun = ragdollController && ragdollController->enemyType == EnemyType::Gun;
  attackCoroutine = StartSequence(gun ? AimGunSequence(waitTime) : AttackSequence(waitTime));
}

// With no platform known, a player standing still anywhere counts; with no player the answer is
// false, so a waiting gunner keeps polling.
bool RagdollMovement::PlayerStandsHere() const {
  const Player* p = player.get();
  const Platform* here = ragdollController ? ragdollController->platform.get() : nullptr;
  return p && !p->Moving() && (!here || p->currentPlatform.get() == here);
}

sky::Sequence RagdollMovement::AimGunSequence(float waitTime) {
  const uint32_t epoch = stopEpoch_;
  co_await sky::Wait(waitTime);
  // A gunner fires at a player who has arrived on its island, never at one still walking in.
  while (!PlayerStandsHere()) {
    co_await sky::NextFrame();
    if (epoch != stopEpoch_) co_return;
  }
  if (epoch != stopEpoch_) co_return;
  WakeAnimator();
  SetAction(kActionAttack);
  look = true;
}

sky::Sequence RagdollMovement::AttackSequence(float waitTime) {
  const uint32_t epoch = stopEpoch_;
  co_await sky::Wait(waitTime);
  // When two starts overlap, the first to finish its wait sets `attack` and the later one ends
  // here.
  if (epoch != stopEpoch_ || attack) co_return;
  attack = true;
  look = true;
  if (agent) agent->SetEnabled(true);
  WakeAnimator();
  SetAction(kActionAttack);
}

void RagdollMovement::Stop() {
  // Raised as well as stopping the handle, because a second Attack overwrites `attackCoroutine`
  // and leaves the earlier sequence running out of its reach.
  ++stopEpoch_;
  StopSequence(attackCoroutine);
  if (agent) agent->SetEnabled(false);
  if (sky::Animator* anim = animator.get()) {
    anim->Rebind();
    anim->SetEnabled(false);
  }
  attack = false;
  look = false;
}

void RagdollMovement::Punch() {
  if (agent) agent->SetEnabled(false);
  if (animator) animator->SetTrigger("Punch");
  // Clearing the flag keeps Update from punching again on the next frame while the player is still
  // in range.
  attack = false;
  look = false;
  if (player) player->GameOver(GameOverCause::Enemy);
  StartSequence(IdleSequence());
}

sky::Sequence RagdollMovement::ShootSequence() {
  const uint32_t epoch = stopEpoch_;
  co_await sky::Wait(kShootDelay);
  if (epoch != stopEpoch_) co_return;
  SetAction(kActionShoot);
}

sky::Sequence RagdollMovement::IdleSequence() {
  co_await sky::Wait(kIdleAfterPunch);
  SetAction(kActionIdle);
}

void RagdollMovement::Awake() {
  agent = GetComponent<sky::NavMeshAgent>();
  if (agent) defaultSpeed = agent->speed;
  player = GameContext::Of(*this).player();
  ragdollController = GetComponent<RagdollController>();
}

void RagdollMovement::Update() {
  if (!GameContext::Of(*this).InPlay()) return;
  // Enemies made before the level had its player pick it up on their first chase.
  if (!player) player = GameContext::Of(*this).player();
  Player* target = player.get();
  if (!target) return;
  const glm::vec3 playerPosition = target->transform().position();

  if (look && TurnToPlayer(playerPosition)) {
    if (ragdollController && ragdollController->enemyType == EnemyType::Gun) {
      // Keeping the handle lets Stop cancel the shot during its delay. Clearing `look` below makes
      // it one shot per aim.
      attackCoroutine = StartSequence(ShootSequence());
    }
    look = false;
  }
  if (!attack) return;
  // The distance includes height, unlike the turn, which is worked out on the horizontal plane.
  if (glm::distance(transform().position(), playerPosition) < kPunchDistance) {
    Punch();
    return;
  }
  if (agent && agent->isOnNavMesh()) agent->SetDestination(playerPosition);
}

bool RagdollMovement::TurnToPlayer(const glm::vec3& playerPosition) {
  sky::Transform* body = mesh ? &mesh->transform() : nullptr;
  if (!body) return false;
  const glm::vec3 from = body->position();
  // Height is dropped so that the body turns about the vertical and does not tilt towards a higher
  // or lower player.
  const glm::vec3 toPlayer(playerPosition.x - from.x, 0.0f, playerPosition.z - from.z);
  if (glm::length(toPlayer) < 1e-6f) return true;  // standing on the player: nothing to turn
  const glm::vec3 facing =
      RotateTowards(body->forward(), toPlayer, kTurnRate * sky::Time::deltaTime());
  body->SetRotation(LookRotation(facing));
  // A quaternion and its negative are the same rotation, so the sign of the dot is ignored.
  return std::abs(glm::dot(LookRotation(toPlayer), body->rotation())) > kFacingDot;
}

void RagdollMovement::WakeAnimator() {
  if (animator && !animator->enabled()) animator->SetEnabled(true);
}

void RagdollMovement::SetAction(int value) {
  if (animator) animator->SetInteger("Action", value);
}

}  // namespace game
