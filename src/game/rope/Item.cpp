#include "game/rope/Item.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/IDamageable.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"
#include "game/rope/Throwable.h"

namespace game {

namespace {

constexpr float kFlightSpeed = 20.0f;     // units per second towards the target enemy
constexpr float kArrivalDistance = 1.0f;  // closer than this the item drops onto the target

}  // namespace

void Item::Describe(sky::FieldSet<Item>& f) {
  f.Field("jointOb", &Item::jointOb)
      .Field("canControl", &Item::canControl)
      .Field("hitEffect", &Item::hitEffect)
      .Field("ropeWrapper", &Item::ropeWrapper)
      .Field("canDamage", &Item::canDamage);
}

void Item::EnableControl() {
  canControl = true;
}

void Item::DisableControl() {
  canControl = false;
  // Switched off in the player's hand (the platform was cleared meanwhile): its release would be
  // ignored now, so it is let go here, unarmed flight or not, rather than left hanging on a drag
  // that follows every later touch.
  if (!grab_ || !grab_->Held()) return;
  grab_->Drop();
  throwable::LetGo(Grip());
}

void Item::DestroyItem() {
  if (broken_) return;
  broken_ = true;
  if (grab_) grab_->Drop();
  throwable::Break(*this, {Grip(), &hitEffect, platform, this});
}

void Item::MakeDamage(sky::GameObject& other) {
  if (!canDamage) return;
  IDamageable* receiver = other.GetComponent<IDamageable>();
  if (!receiver) return;
  canDamage = false;  // cleared first: the hit may destroy things that touch this item again
  receiver->TakeHit();
  DestroyItem();
}

bool Item::RopeTouchable(RopeTouch) {
  return GameContext::Of(*this).InPlay() && canControl && player && player->Controllable;
}

void Item::Awake() {
  grab_ = &RopeGrab::On(*this, {RopeOrder::BandThenRope, RopeLetGo::Keep, RopeLetGo::Keep});
}

RopeWrapper* Item::RopeBand() const {
  return ropeWrapper.get();
}

void Item::Start() {
  constexpr size_t kContacts = 8;  // a pile of things at once; a first contact must not allocate
  touching_.reserve(kContacts);
  rigidbody = GetComponent<sky::RigidBody>();
  player = GameContext::Of(*this).player();
  platform = gameObject().GetComponentInParent<Platform>();
  if (Platform* p = platform.get()) p->controllables.push_back(this);
  joint = throwable::MakeHandle(*this, jointOb);
  sky::WarmPool(hitEffect.get(), throwable::kHitEffectsWaiting);
}

void Item::Update() {
  if (!moveToTarget) return;
  sky::Transform* goal = target.get();
  if (!goal) {
    // The enemy it flew at is gone: it drops where it is, still armed.
    moveToTarget = false;
    if (rigidbody) rigidbody->SetKinematic(false);
    return;
  }
  const glm::vec3 from = transform().position();
  const glm::vec3 to = goal->position();
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  const float step = kFlightSpeed * sky::Time::deltaTime();
  const glm::vec3 now = distance <= step ? to : from + delta * (step / distance);
  transform().SetPosition(now);
  if (glm::distance(now, to) >= kArrivalDistance) return;
  if (rigidbody) rigidbody->SetKinematic(false);
  transform().SetPosition(to);
  moveToTarget = false;
}

void Item::FixedUpdate() {
  if (!canDamage || touching_.empty()) return;
  // Contacts that began before the item was armed count once it is.
  std::erase_if(touching_, [](const sky::Ref<sky::GameObject>& o) { return !o; });
  for (const sky::Ref<sky::GameObject>& other : touching_) {
    if (!canDamage) return;
    MakeDamage(*other);
  }
}

void Item::OnGrabbing() {
  if (!dragController && platform) dragController = platform->dragController;
  moveToTarget = false;
  if (rigidbody) rigidbody->SetKinematic(false);
  throwable::Attach(Grip(), transform().position(), rigidbody.get());
}

RopeAim Item::Aim() {
  return throwable::Aim(Grip());
}

void Item::OnGrabbed() {
  throwable::StartDrag(Grip());
}

void Item::OnHeld(bool fullyWrapped) {
  if (!fullyWrapped) return;
  if (dragController) dragController->controllable = true;
  canDamage = true;
}

void Item::OnReleased(bool) {
  throwable::LetGo(Grip());
  if (canDamage && platform) {
    if (sky::Transform* nearest = platform->FindNearestEnemy(transform().position())) {
      if (rigidbody) rigidbody->SetKinematic(true);
      target = nearest;
      moveToTarget = true;
    }
  }
}

void Item::OnCollisionEnter(const sky::Collision& collision) {
  sky::GameObject* other = collision.gameObject.get();
  if (!other) return;
  if (std::find(touching_.begin(), touching_.end(), collision.gameObject) == touching_.end()) {
    touching_.push_back(collision.gameObject);
  }
  MakeDamage(*other);
}

void Item::OnCollisionExit(const sky::Collision& collision) {
  std::erase(touching_, collision.gameObject);
}

}  // namespace game
