/*
 * Takes an animated enemy from waiting, through chase and grab, to a punch or a throw. Start
 * registers it with its platform and leaves it idle; EnableControl begins the attack after a short
 * delay, and Update then sends the agent after the player. The rope grab set up in Awake calls
 * back into the grab methods, which detach the animator's body from the root and end either in
 * Enemy::Death or with the body back on the root and running. canControl gates both touches and
 * Update, while attack gates only the chase.
 */
#include "game/enemies/EnemyController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"  // completes the agent header's surface Ref
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Random.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Enemy.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"

namespace game {

namespace {

constexpr float kMaxAttackDelay = 0.3f;
constexpr float kPunchDistance = 3.0f;   // root to player
constexpr float kNoSideDistance = 1.0f;  // horizontal body offset below which a throw has no side
constexpr int kFaceNormal = 0;
constexpr int kFaceGrabbed = 1;
constexpr int kActionIdle = 0;
constexpr int kActionRun = 1;
constexpr int kActionHeld = 2;

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace

void EnemyController::Describe(sky::FieldSet<EnemyController>& f) {
  f.Field("animator", &EnemyController::animator)
      .Field("tip1", &EnemyController::tip1)
      .Field("tip2", &EnemyController::tip2);
}

void EnemyController::EnableControl() {
  // Each enemy draws its own delay, so a group enabled together does not set off in step.
  AttackDelay(sky::Random::Range(0.0f, kMaxAttackDelay));
}

void EnemyController::DisableControl() {
  canControl = false;
}

void EnemyController::TakeHit() {
  if (enemy) enemy->Death(nullptr);
}

void EnemyController::ChangeTriggerState(bool state) {
  if (sky::Transform* body = Body()) {
    if (auto* capsule = body->gameObject().GetComponent<sky::Collider>())
      capsule->isTrigger = state;
  }
  if (auto* box = GetComponent<sky::Collider>()) box->isTrigger = state;
}

void EnemyController::Stop() {
  if (enemy) enemy->ChangeFace(kFaceNormal);
  attack = false;
  if (agent) agent->speed = 0.0f;
  SetAction(kActionIdle);
}

void EnemyController::AttackDelay(float delay) {
  StartSequence(AttackDelaySequence(delay));
}

sky::Sequence EnemyController::AttackDelaySequence(float delay) {
  co_await sky::Wait(delay);
  // canControl turns true only after the delay, so until then the enemy can be neither touched nor
  // land a punch.
  AttackToPlayer();
  canControl = true;
}

void EnemyController::AttackToPlayer() {
  // The body returns to the root before the agent is enabled, so the agent resumes from where the
  // body is and not from where the grab began.
  ReattachBody();
  if (enemy) enemy->ChangeFace(kFaceNormal);
  if (sky::NavMeshAgent* navAgent = agent.get()) {
    navAgent->SetEnabled(true);
    navAgent->speed = startSpeed;
  }
  // A Tip enemy does not get attack set, so Update gives it no destination. Its punch check still
  // runs, and it punches if the player comes within 3 units.
  if (enemy && enemy->enemyType == EnemyType::Tip) {
    SetActive(tip1, true);
  } else {
    attack = true;
  }
  SetAction(kActionRun);
}

void EnemyController::Punch() {
  attack = false;
  if (animator) animator->SetTrigger("Punch");
  if (player) player->GameOver(GameOverCause::Enemy);
  Stop();
  // The level is lost: the others of this platform stand still and nobody checks again.
  if (Platform* plat = platform.get()) {
    for (const sky::Ref<sky::GameObject>& other : plat->enemies) {
      if (!other) continue;
      const Enemy* otherEnemy = other->GetComponent<Enemy>();
      EnemyController* otherControl = other->GetComponent<EnemyController>();
      if (!otherEnemy || !otherControl || otherEnemy->enemyType != EnemyType::Normal) continue;
      otherControl->Stop();
      otherControl->player.reset();
    }
  }
  // Needed besides the loop, which passes over enemies that are not Normal and does not run
  // without a platform. With no player, Update returns early and cannot punch again.
  player.reset();
}

void EnemyController::CheckThrowDirection() {
  Enemy* self = enemy.get();
  sky::Transform* body = Body();
  if (!self || !body) return;
  const sky::GameObject* indicatorObject = dragController && dragController->indicatorChild
                                               ? dragController->indicatorChild.get()
                                               : &gameObject();
  const glm::vec3 indicator = indicatorObject->transform().position();
  const glm::vec3 at = body->position();
  if (HorizontalDistance(at, indicator) <= kNoSideDistance) {
    self->direction = Direction::None;
    return;
  }
  // The throw goes against the pull, as with a slingshot. With the body at x 3 and the indicator
  // at x 1, the offset of 2 exceeds 1, so the direction is Left and targets are sought at x below
  // 3.
  if (at.x > indicator.x) {
    self->direction = Direction::Left;
    CheckCanHitOtherLeft();
  } else {
    self->direction = Direction::Right;
    CheckCanHitOtherRight();
  }
  // Unlike the side test, this distance includes height, so lifting the body also adds to the
  // force.
  self->reForce = glm::distance(at, indicator);
}

void EnemyController::CheckCanHitOtherLeft() {
  PickTargetOn([](float x, float bodyX) { return x < bodyX; });
}

void EnemyController::CheckCanHitOtherRight() {
  PickTargetOn([](float x, float bodyX) { return x > bodyX; });
}

template <class Side>
void EnemyController::PickTargetOn(Side onSide) {
  Enemy* self = enemy.get();
  sky::Transform* body = Body();
  Platform* plat = platform.get();
  if (!self || !body || !plat) return;
  const float bodyX = body->position().x;
  const IDamageable* own = this;
  // The last match in list order wins, not the nearest.
  for (const sky::Ref<sky::GameObject>& other : plat->enemies) {
    // own is this converted to its IDamageable base, so both sides compare the same subobject
    // address. An object without an IDamageable gives null and stays a candidate.
    if (!other || other->GetComponent<IDamageable>() == own) continue;
    // With the body at x 3 and enemies listed at x 1 and then x -4, the left search ends on the
    // one at -4. If none passes, ragdollTarget keeps its earlier value.
    if (onSide(other->transform().position().x, bodyX)) self->ragdollTarget = &other->transform();
  }
}

void EnemyController::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::Pull});
}

void EnemyController::Start() {
  enemy = GetComponent<Enemy>();
  agent = GetComponent<sky::NavMeshAgent>();
  sky::Transform* parent = transform().parent();
  platform = parent ? parent->gameObject().GetComponent<Platform>() : nullptr;
  player = GameContext::Of(*this).player();
  if (Platform* plat = platform.get()) {
    plat->controllables.emplace_back(this);
  } else {
    sky::Log::Error(sky::Str("EnemyController '", gameObject().name,
                             "': its parent has no Platform; the enemy is never enabled"));
  }
  if (!animator) {
    sky::Log::Error(sky::Str("EnemyController '", gameObject().name,
                             "': no animator set; the enemy has no body to run or throw"));
  }
  startY = transform().position().y;
  // Has to be read before Stop() sets the agent's speed to 0, or AttackToPlayer would later
  // restore a speed of 0.
  if (agent) startSpeed = agent->speed;
  Stop();
}

void EnemyController::Update() {
  if (!GameContext::Of(*this).InPlay() || !canControl) return;
  Player* target = player.get();
  if (!target) return;
  const glm::vec3 playerPosition = target->transform().position();
  if (attack && agent) agent->SetDestination(playerPosition);
  if (glm::distance(transform().position(), playerPosition) < kPunchDistance) Punch();
}

bool EnemyController::RopeTouchable(RopeTouch) {
  return GameContext::Of(*this).InPlay() && canControl;
}

RopeWrapper* EnemyController::RopeBand() const {
  return enemy ? enemy->ropeWrapper.get() : nullptr;
}

void EnemyController::OnGrabbing() {
  // Fetched on the first grab and then kept; the later grab callbacks use this reference and skip
  // the drag when it is empty.
  if (!dragController && platform) dragController = platform->dragController;
  ChangeTriggerState(false);
}

RopeAim EnemyController::Aim() {
  if (!player || !enemy) return {};
  RopeWrapper* wrapper = RopeBand();
  return {player.get(), wrapper ? &wrapper->transform() : nullptr, &transform()};
}

void EnemyController::OnGrabbed() {
  if (sky::Transform* body = Body()) {
    if (auto* rigidbody = body->gameObject().GetComponent<sky::RigidBody>()) {
      rigidbody->SetKinematic(false);
    }
    body->SetParent(nullptr, true);
  }
  if (enemy) enemy->ChangeFace(kFaceGrabbed);
  attack = false;
  if (agent) agent->SetEnabled(false);
  SetAction(kActionHeld);
  if (DragController* drag = dragController.get()) {
    // The root stays where the grab began, as its agent is now disabled, and acts as the
    // indicator. The body's offset from it is what CheckThrowDirection measures on release.
    drag->indicatorChild = &gameObject();
    drag->SetEnabled(true);
    drag->SetStartZ();
  }
}

void EnemyController::OnHeld(bool fullyWrapped) {
  if (!fullyWrapped) return;
  if (dragController) dragController->controllable = true;
  if (enemy->enemyType != EnemyType::Tip) return;
  SetActive(tip1, false);
  SetActive(tip2, true);
}

void EnemyController::OnReleased(bool fullyWrapped) {
  if (fullyWrapped) {
    if (enemy->enemyType == EnemyType::Tip) {
      SetActive(tip1, false);
      SetActive(tip2, false);
    }
    // Must come before Death, which copies the direction, force and target into the ragdoll, and
    // before ReattachBody, which moves the root under the body and so wipes out the offset being
    // measured.
    CheckThrowDirection();
  }
  if (DragController* drag = dragController.get()) {
    drag->controllable = false;
    drag->SetEnabled(false);
  }
  if (fullyWrapped) {
    enemy->Death(Body());
    // Replaced by its ragdoll: the detached body must go with the root at the end of the frame.
    ReattachBody();
    return;
  }
  AttackToPlayer();
}

void EnemyController::OnDestroy() {
  Platform* plat = platform.get();
  if (!plat) return;
  std::erase(plat->controllables, sky::Ref<IControllable>(this));
}

sky::Transform* EnemyController::Body() const {
  return animator ? &animator->transform() : nullptr;
}

void EnemyController::ReattachBody() {
  sky::Transform* body = Body();
  if (!body) return;
  // Read before the root moves, because a body that is still a child would be carried along. With
  // the body at (4, 1.5, 2) and startY 0, the root goes to (4, 0, 2) and the body then sits at its
  // local origin.
  const glm::vec3 at = body->position();
  transform().SetPosition({at.x, startY, at.z});
  if (auto* rigidbody = body->gameObject().GetComponent<sky::RigidBody>()) {
    rigidbody->SetKinematic(true);
  }
  body->SetParent(&transform(), true);
  body->SetLocalPosition(glm::vec3(0.0f));
  body->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void EnemyController::SetAction(int value) {
  if (animator) animator->SetInteger("Action", value);
}

}  // namespace game
