#include "game/boss/BossItem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/IDamageable.h"
#include "game/platforms/Platform.h"
#include "game/platforms/ThreatTiming.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeSpin.h"
#include "game/rope/RopeWrapper.h"
#include "game/rope/Throwable.h"

namespace game {
namespace {

constexpr float kToPlayerSpeed = 8.0f;    // units per second
constexpr float kToBossSpeed = 25.0f;     // units per second
constexpr float kArrivalDistance = 1.0f;  // closer than this the item drops onto its target
constexpr float kStrikeReach = 1.5f;      // the player's body and the item's reach it this far out
constexpr float kHitEffectLifetime = 1.0f;

}  // namespace

void BossItem::Describe(sky::FieldSet<BossItem>& f) {
  f.Field("jointPrefab", &BossItem::jointPrefab)
      .Field("hitParticle", &BossItem::hitParticle)
      .Field("hitTarget", &BossItem::hitTarget)
      .Field("Controllable", &BossItem::Controllable)
      .Field("belongsToPlayer", &BossItem::belongsToPlayer)
      .Field("ropeWrapper", &BossItem::ropeWrapper);
}

void BossItem::Throw(bool toPlayer) {
  target = toPlayer ? (player ? &player->transform() : nullptr) : hitTarget.get();
  moveSpeed = toPlayer ? kToPlayerSpeed : kToBossSpeed;
  // Thrown from close by, an item still takes its shortest flight: the player must be able to
  // see it coming and reach it. It strikes on touching the player, about a metre short of it.
  if (toPlayer && target) {
    const float distance = glm::distance(transform().position(), target->position());
    const float flight = std::max(distance - kStrikeReach, kStrikeReach);
    moveSpeed = std::min(moveSpeed, flight / kShortestIncomingFlight);
  }
  moveToTarget = true;
  if (toPlayer) {
    Controllable = true;
    HasThrown = true;
  }
  if (belongsToPlayer && platform) platform->SpawnPlayerItem(defaultPosition);
}

void BossItem::Awake() {
  grab_ = &RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::Keep, RopeLetGo::Keep});
}

void BossItem::Start() {
  rigidbody = GetComponent<sky::RigidBody>();
  platform = gameObject().GetComponentInParent<Platform>();
  player = GameContext::Of(*this).player();
  defaultPosition = transform().position();
  joint = throwable::MakeHandle(*this, jointPrefab);
  // The break's burst re-armed from the pool, not cloned, when the item hits.
  sky::WarmPool(hitParticle.get(), throwable::kHitEffectsWaiting);
  // A ragdoll's parts each overlap on their own: room for two bodies before the lists grow.
  constexpr size_t kOverlapRoom = 32;
  overlapping_.reserve(kOverlapRoom);
  striking_.reserve(kOverlapRoom);
}

void BossItem::Update() {
  if (!moveToTarget) return;
  sky::Transform* goal = target.get();
  if (!goal) {
    // The boss died while the item flew at it: it falls where it is.
    if (rigidbody) rigidbody->SetKinematic(false);
    moveToTarget = false;
    return;
  }
  const glm::vec3 from = transform().position();
  const glm::vec3 to = goal->position();
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  const float step = moveSpeed * sky::Time::deltaTime();
  transform().SetPosition(distance <= step ? to : from + delta * (step / distance));
  if (glm::distance(transform().position(), to) >= kArrivalDistance) return;
  if (rigidbody) rigidbody->SetKinematic(false);
  transform().SetPosition(to);
  moveToTarget = false;
}

bool BossItem::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay() || !Controllable) return false;
  // A release whose press was refused (or came before the item could be caught) lets go of
  // nothing: the grab is not held then.
  return touch != RopeTouch::Down || (!broken_ && player);
}

RopeWrapper* BossItem::RopeBand() const {
  return ropeWrapper.get();
}

void BossItem::OnGrabbing() {
  moveToTarget = false;
  if (rigidbody) rigidbody->SetKinematic(false);
  if (!dragController && platform) dragController = platform->dragController;
  throwable::Attach(Grip(), transform().position(), rigidbody.get());
}

RopeAim BossItem::Aim() {
  return throwable::Aim(Grip());
}

void BossItem::OnGrabbed() {
  throwable::StartDrag(Grip());
  if (DragController* drag = dragController.get()) drag->controllable = true;
}

void BossItem::OnReleased(bool) {
  throwable::LetGo(Grip());
  if (rigidbody) rigidbody->SetKinematic(true);
  Throw(false);
  Damageable = true;
}

void BossItem::FixedUpdate() {
  if (broken_ || overlapping_.empty()) return;
  // Overlaps that began before the item was armed (caught right beside the boss's hand) count
  // once it is: the trigger reports their begin only.
  std::erase_if(overlapping_, [](const sky::Ref<sky::GameObject>& o) { return !o; });
  striking_ = overlapping_;
  for (const sky::Ref<sky::GameObject>& other : striking_) {
    if (broken_) break;
    if (sky::GameObject* o = other.get()) Strike(*o);
  }
  striking_.clear();
}

void BossItem::OnTriggerEnter(sky::Collider& other) {
  const sky::Ref<sky::GameObject> object(&other.gameObject());
  if (std::find(overlapping_.begin(), overlapping_.end(), object) == overlapping_.end()) {
    overlapping_.push_back(object);
  }
  Strike(other.gameObject());
}

void BossItem::OnTriggerExit(sky::Collider& other) {
  std::erase(overlapping_, sky::Ref<sky::GameObject>(&other.gameObject()));
}

void BossItem::Strike(sky::GameObject& hit) {
  if (broken_) return;
  if (Damageable) {
    if (IDamageable* receiver = hit.GetComponent<IDamageable>()) {
      Break();  // first: the hit may end the fight and destroy what holds this item
      receiver->TakeHit();
      return;
    }
  }
  if (HasThrown && hit.CompareTag("Player")) {
    sky::Log::Info("Boss item reached the player");
    if (player) player->GameOver(GameOverCause::Item);
    Break();
  }
}

void BossItem::Break() {
  broken_ = true;
  moveToTarget = false;
  if (grab_ && grab_->Held()) {
    grab_->Drop();
    throwable::LetGo(Grip());
  }
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  if (const sky::Prefab* effect = hitParticle.get()) {
    sky::GameObject* made =
        scene->Instantiate(*effect, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    sky::Destroy(made, kHitEffectLifetime);
  }
  if (joint) sky::Destroy(&joint->gameObject());
  sky::Destroy(&gameObject());
}

}  // namespace game
