/*
 * Drives a boss through a cycle of walking to an item, picking it up, throwing it and asking the
 * spawner for the next. Update handles only the walk and the turning; animation events passed on
 * by BossAnimationEventHandler call SetItemToThrowable and Throw to carry the cycle on. Ropes and
 * hits interrupt it, and a set-back ends in RecoverSequence, which clears the flags and resumes
 * the fetch. The phase, the damage flag and the death flag are shared by these paths and decide
 * which of them may act.
 */
#include "game/boss/BossController.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UIImage.h"
#include "game/boss/BossItem.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/platforms/PlatformSpawner.h"
#include "game/player/Player.h"
#include "game/rope/RopeSpin.h"
#include "game/rope/RopeWrapper.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

// The boss animator's "state".
constexpr int kStateIdle = 0;
constexpr int kStateWalk = 1;
constexpr int kStatePickUp = 2;
constexpr int kStateThrow = 3;
constexpr int kStateWrapped = 4;
constexpr int kStateDizzy = 5;
constexpr int kStateHit = 6;

constexpr float kWalkSpeed = 4.0f;       // units per second
constexpr float kPickUpDistance = 1.0f;  // closer than this the boss bends for the item
constexpr float kTurnRate = 5.0f;        // slerp factor per second
// The dot product of two rotations is the cosine of half the angle between them, so 0.9 is reached
// with about 52 degrees still to turn.
constexpr float kTurnDoneDot = 0.9f;
constexpr float kNextItemWait = 3.0f;       // after a throw, before the next cycle is asked for
constexpr float kEarlyReleaseWait = 0.25f;  // a wrap let go before it completed
constexpr float kHitReaction = 0.5f;
constexpr float kResumeWait = 0.1f;  // after a set-back, before the fetch resumes
constexpr float kSpinTime = 1.0f;
constexpr float kDizzyTime = 1.0f;
constexpr float kSpinStepDegrees = 40.0f;  // per physics step
constexpr int kFaceNormal = 0;
constexpr int kFaceGrabbed = 1;

// The orientation enemies are spawned in: facing the player.
glm::quat SpawnFacing() {
  return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

void BossController::Describe(sky::FieldSet<BossController>& f) {
  f.Field("animator", &BossController::animator)
      .Field("health", &BossController::health)
      .Field("healthBar", &BossController::healthBar)
      .Field("rightHand", &BossController::rightHand)
      .Field("head", &BossController::head)
      .Field("spinParticle", &BossController::spinParticle)
      .Field("dizzyParticle", &BossController::dizzyParticle)
      .Field("blendShapeMesh", &BossController::blendShapeMesh)
      .Field("mesh", &BossController::mesh);
}

void BossController::SetMoveTarget(sky::Transform* item) {
  ShowHealthBar();
  // Both targets are stored even when MoveToTarget refuses to start, so that RecoverSequence can
  // begin the walk later.
  target = item;
  lookTarget = item;
  MoveToTarget();
}

void BossController::MoveToTarget() {
  if (Wrapped() || getDamaged_ || dead_) return;
  if (phase_ == BossPhase::Holding) return;  // the item in its hand goes first
  sky::Transform* item = target.get();
  if (!item) return;
  const BossItem* bossItem = item->gameObject().GetComponent<BossItem>();
  if (bossItem && bossItem->HasThrown) return;  // caught by the player: not fetched again
  SetState(kStateWalk);
  EnterPhase(BossPhase::Walking);
  lookAtTarget_ = true;
}

void BossController::EnterPhase(BossPhase next) {
  phase_ = next;
}

void BossController::SetPlatform(PlatformSpawner* spawner) {
  platformSpawner = spawner;
}

// Does nothing without an item or a hand, and the phase then stays as it was, so a following Throw
// is ignored unless the boss already holds something.
void BossController::SetItemToThrowable() {
  sky::Transform* item = target.get();
  sky::Transform* hand = rightHand.get();
  if (!item || !hand) return;
  EnterPhase(BossPhase::Holding);
  item->SetParent(hand, true);  // keeps its own size in the big hand
  item->SetLocalPosition(glm::vec3(0.0f));
  // Only the look target changes to the player; `target` stays on the item, because Throw still
  // needs it.
  lookTarget = player ? &player->transform() : nullptr;
  lookAtTarget_ = true;
  SetState(kStateThrow);
}

void BossController::Throw() {
  sky::Transform* item = target.get();
  // A throw event counts only while an item is held, so a repeated one cannot throw the same item
  // twice.
  if (!item || phase_ != BossPhase::Holding) return;
  // Back under the spawner, so that the item still belongs to the platform.
  sky::Transform* holder = platformSpawner ? &platformSpawner->transform() : nullptr;
  item->SetParent(holder, true);
  if (BossItem* bossItem = item->gameObject().GetComponent<BossItem>()) {
    bossItem->SetHitTarget(head.get());
    bossItem->Throw(true);
  }
  SetState(kStateIdle);
  EnterPhase(BossPhase::Idle);
  StartSequence(WaitAndThrowSequence());
}

// Swaps the normal model for the blend shape one. The object is activated before its animator gets
// the new state, and ReelDizzySequence swaps the models back.
void BossController::ChangeMesh() {
  if (!IsFat()) return;
  if (mesh) mesh->SetActive(false);
  if (blendShapeMesh) blendShapeMesh->SetActive(true);
  SetBlendShapeState(1);
}

void BossController::TakeHit() {
  if (dead_) return;
  --health;
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::BossHurt);  // it has seen what works
  ShowHealthBar();  // hit before its first item (a player's item thrown at once)
  UpdateHealthBar();
  if (health <= 0) {
    Dead();
    return;
  }
  // Blocks both MoveToTarget and new ropes until RecoverSequence clears it.
  getDamaged_ = true;
  // Stops the walk in Update but keeps `target`, so the same item is fetched again after the
  // reaction: 0.5 s plus 0.1 s later.
  if (phase_ == BossPhase::Walking) EnterPhase(BossPhase::Idle);
  lookAtTarget_ = false;
  if (Wrapped() || phase_ == BossPhase::Holding)
    return;  // no reaction; the next set-back clears the hit
  if (animator) animator->Rebind();
  SetState(kStateHit);
  StartSequence(RecoverSequence(kHitReaction));
}

void BossController::OnGrabbing() {
  lookAtTarget_ = false;
  if (phase_ != BossPhase::Unwrapping) EnterPhase(BossPhase::Wrapped);  // the set-back ends it
  // Ends what an earlier release started, or the old spin would go on turning the boss and the old
  // dizzy sequence would change its state during the new grab.
  StopSequence(spinCoroutine);
  StopSequence(dizzyCoroutine);
  if (animator) animator->Rebind();
}

// The band belongs to the Enemy component beside this one, so without an Enemy there is none and
// Aim passes null for it.
RopeWrapper* BossController::RopeBand() const {
  return enemy ? enemy->ropeWrapper.get() : nullptr;
}

RopeAim BossController::Aim() {
  RopeWrapper* wrapper = RopeBand();
  return {player.get(), wrapper ? &wrapper->transform() : nullptr, &transform()};
}

void BossController::OnGrabbed() {
  if (enemy) enemy->ChangeFace(kFaceGrabbed);
  SetState(kStateWrapped);
}

void BossController::Spin() {
  SpawnSpinEffect(spinParticle, transform());
  // The two sequences start together: the first spins without end, the second stops it after a
  // second. Both handles are kept so that OnGrabbing can cut them short.
  spinCoroutine = StartSequence(SpinSequence());
  dizzyCoroutine = StartSequence(ReelDizzySequence());
  if (IsFat()) SetBlendShapeState(0);
}

void BossController::Dead() {
  if (dead_) return;
  // Set first, so that anything below that leads back to Dead or TakeHit returns at once.
  dead_ = true;
  if (phase_ == BossPhase::Walking) EnterPhase(BossPhase::Idle);
  lookAtTarget_ = false;
  if (player) player->PullRope();
  if (enemy) enemy->Death(nullptr);
}

void BossController::ShowHealthBar() {
  // The bar's own canvas hangs under the boss, hidden until the fight begins.
  for (sky::Transform* t = healthBar ? &healthBar->transform() : nullptr; t && t != &transform();
       t = t->parent()) {
    t->gameObject().SetActive(true);
  }
}

void BossController::UpdateHealthBar() {
  if (!healthBar) return;
  // The casts avoid integer division: 2 of 3 health gives 0.67 instead of 0. A health below zero
  // is shown as an empty bar.
  const float fill =
      maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
  healthBar->fillAmount = fill < 0.0f ? 0.0f : fill;
}

void BossController::LookAtTarget() {
  sky::Transform* look = lookTarget.get();
  if (!look) {
    lookAtTarget_ = false;
    return;
  }
  glm::vec3 direction = look->position() - transform().position();
  const float length = glm::length(direction);
  // This return leaves lookAtTarget_ set, so the turn is tried again next frame.
  if (length < 0.00001f) return;  // standing on it: no direction to turn to
  direction /= length;
  // Straight up or down has no look rotation about the world's up axis.
  if (std::abs(glm::dot(direction, glm::vec3(0.0f, 1.0f, 0.0f))) > 0.9999f) return;
  const glm::quat wanted = glm::quatLookAtLH(direction, glm::vec3(0.0f, 1.0f, 0.0f));
  // Each frame covers a share of the angle that is left, 5 / 60 or about 8 percent at 60 frames
  // per second. Such a turn slows down without arriving, so the test below finishes it by snapping
  // to the goal.
  const glm::quat now =
      glm::slerp(transform().rotation(), wanted, kTurnRate * sky::Time::deltaTime());
  if (glm::dot(wanted, now) > kTurnDoneDot) {
    transform().SetRotation(wanted);
    lookAtTarget_ = false;
    return;
  }
  transform().SetRotation(now);
}

sky::Sequence BossController::WaitAndThrowSequence() {
  co_await sky::Wait(kNextItemWait);
  if (PlatformSpawner* spawner = platformSpawner.get()) spawner->SpawnBossItem();
}

// Shared end of a hit, an early release and the dizzy spell, which differ only in the first wait.
sky::Sequence BossController::RecoverSequence(float waitTime) {
  co_await sky::Wait(waitTime);
  if (enemy) enemy->ChangeFace(kFaceNormal);
  SetState(kStateIdle);
  // Only a roped boss changes phase here; one holding an item keeps it and can still throw.
  if (Wrapped()) EnterPhase(BossPhase::Idle);
  // The phase and this flag must both be cleared before MoveToTarget, which refuses to start while
  // either stands.
  getDamaged_ = false;
  co_await sky::Wait(kResumeWait);
  MoveToTarget();
}

sky::Sequence BossController::SpinSequence() {
  for (;;) {
    SpinStep(transform(), kSpinStepDegrees);
    co_await sky::NextFixedStep();
  }
}

// Counted from the release, the spin ends at 1.0 s, the dizziness at 2.0 s, and the fetch resumes
// at 2.1 s.
sky::Sequence BossController::ReelDizzySequence() {
  co_await sky::Wait(kSpinTime);
  if (IsFat()) {
    if (blendShapeMesh) blendShapeMesh->SetActive(false);
    if (mesh) mesh->SetActive(true);
  }
  // Comes before the rotation is set, as another spin step would turn the boss out of its facing
  // again.
  StopSequence(spinCoroutine);
  if (enemy) enemy->StopSickEffect();
  if (dizzyParticle) dizzyParticle->SetActive(true);
  transform().SetRotation(SpawnFacing());
  SetState(kStateDizzy);
  co_await sky::Wait(kDizzyTime);
  if (dizzyParticle) dizzyParticle->SetActive(false);
  StartSequence(RecoverSequence(0.0f));
}

void BossController::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::PullUnwind});
}

void BossController::Start() {
  if (!enemy) enemy = GetComponent<Enemy>();
  if (!enemy) {
    sky::Log::Error(sky::Str("BossController '", gameObject().name,
                             "': no Enemy beside it; the boss cannot be wrapped or die"));
  }
  player = GameContext::Of(*this).player();
  // The health the boss starts with becomes the full bar, so this must precede UpdateHealthBar
  // below.
  maxHealth = health;
  WarmSpinEffect(spinParticle);
  if (!healthBar) {
    sky::Log::Error(sky::Str("BossController '", gameObject().name,
                             "': no healthBar; the fight goes on without one"));
  }
  UpdateHealthBar();
}

void BossController::Update() {
  if (phase_ == BossPhase::Walking) {
    sky::Transform* item = target.get();
    if (!item) {
      EnterPhase(BossPhase::Idle);
      lookAtTarget_ = false;
      SetState(kStateIdle);
    } else {
      // Straight at the item with the feet kept on the ground (the item lies a little higher).
      const glm::vec3 from = transform().position();
      const glm::vec3 goal(item->position().x, from.y, item->position().z);
      const glm::vec3 delta = goal - from;
      const float distance = glm::length(delta);
      const float step = kWalkSpeed * sky::Time::deltaTime();
      // The last step lands on the goal instead of overshooting. At 60 frames per second a step is
      // about 0.067 units, and a distance of zero takes the first branch, so nothing is divided by
      // zero.
      transform().SetPosition(distance <= step ? goal : from + delta * (step / distance));
      // Measured to the item's real position, height included, so an item lying a full unit above
      // the boss's origin would not count as reached.
      if (glm::distance(transform().position(), item->position()) < kPickUpDistance) {
        SetState(kStatePickUp);
        // The walk is over but the item is not held yet; the phase becomes Holding when the
        // pick-up event arrives.
        EnterPhase(BossPhase::Idle);
        lookAtTarget_ = false;
      }
    }
  }
  if (lookAtTarget_) LookAtTarget();
}

bool BossController::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay() || dead_) return false;
  // A new rope needs a boss that is neither roped, holding an item nor reacting to a hit. Of the
  // later touches only Up is restricted, to the Wrapped phase.
  if (touch == RopeTouch::Down) return !Wrapped() && !Holding() && !getDamaged_;
  return touch != RopeTouch::Up || phase_ == BossPhase::Wrapped;
}

void BossController::OnReleased(bool fullyWrapped) {
  // Leaves Wrapped at once, so a further Up is refused while the set-back runs. Both outcomes end
  // in RecoverSequence, the full wrap by way of the spin and the dizzy spell.
  EnterPhase(BossPhase::Unwrapping);
  if (fullyWrapped) {
    Spin();
    return;
  }
  StartSequence(RecoverSequence(kEarlyReleaseWait));
}

void BossController::SetState(int state) {
  if (animator) animator->SetInteger("state", state);
}

void BossController::SetBlendShapeState(int state) {
  if (!blendShapeMesh) return;
  // The blend shape model has an animator of its own, separate from the one SetState drives.
  if (auto* body = blendShapeMesh->GetComponent<sky::Animator>()) body->SetInteger("state", state);
}

bool BossController::IsFat() const {
  // Without an Enemy the boss counts as not fat, so the model swaps are skipped.
  return enemy && enemy->enemyType == EnemyType::BossFat;
}

}  // namespace game
