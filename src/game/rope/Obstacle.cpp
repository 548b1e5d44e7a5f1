#include "game/rope/Obstacle.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/core/IDamageable.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"
#include "game/rope/Throwable.h"

namespace game {

namespace {

constexpr float kArmingDistance = 1.0f;  // moved further than this from its start, it hurts

}  // namespace

void Obstacle::Describe(sky::FieldSet<Obstacle>& f) {
  f.Field("jointOb", &Obstacle::jointOb)
      .Field("hitEffect", &Obstacle::hitEffect)
      .Field("ropeWrapper", &Obstacle::ropeWrapper)
      .Field("canDamage", &Obstacle::canDamage);
}

void Obstacle::EnableControl() {
  canControl = true;
}

void Obstacle::DisableControl() {
  canControl = false;
  // Its release would be ignored from now on: let go of it rather than leave it hanging.
  if (!grab_ || !grab_->Held()) return;
  grab_->Drop();
  throwable::LetGo(Grip());
}

void Obstacle::DestroyItem() {
  if (broken_) return;
  broken_ = true;
  if (grab_) grab_->Drop();
  throwable::Break(*this, {Grip(), &hitEffect, platform, this});
}

bool Obstacle::RopeTouchable(RopeTouch) {
  return GameContext::Of(*this).InPlay() && canControl;
}

void Obstacle::Awake() {
  grab_ = &RopeGrab::On(*this, {RopeOrder::BandThenRope, RopeLetGo::Keep, RopeLetGo::Keep});
}

RopeWrapper* Obstacle::RopeBand() const {
  return ropeWrapper.get();
}

void Obstacle::Start() {
  player = GameContext::Of(*this).player();
  platform = gameObject().GetComponentInParent<Platform>();
  if (Platform* p = platform.get()) p->controllables.push_back(this);
  joint = throwable::MakeHandle(*this, jointOb);
  sky::WarmPool(hitEffect.get(), throwable::kHitEffectsWaiting);
  startPos = transform().position();
}

void Obstacle::OnGrabbing() {
  if (!dragController && platform) dragController = platform->dragController;
  throwable::Attach(Grip(), transform().position(), GetComponent<sky::RigidBody>());
}

RopeAim Obstacle::Aim() {
  return throwable::Aim(Grip());
}

void Obstacle::OnGrabbed() {
  throwable::StartDrag(Grip());
}

void Obstacle::OnHeld(bool fullyWrapped) {
  // Only its own drag arms it: a press that did not grab it (controls were still off) must not,
  // even where an earlier throw left it far from its start. Like every other held thing, it
  // follows the finger once its band is complete.
  if (fullyWrapped && dragController) dragController->controllable = true;
  if (glm::distance(transform().position(), startPos) > kArmingDistance) canDamage = true;
}

void Obstacle::OnReleased(bool) {
  throwable::LetGo(Grip());
}

void Obstacle::OnCollisionEnter(const sky::Collision& collision) {
  if (!canDamage) return;
  sky::GameObject* other = collision.gameObject.get();
  IDamageable* receiver = other ? other->GetComponent<IDamageable>() : nullptr;
  if (!receiver) return;
  canDamage = false;  // one receiver only, even when several contacts begin in the same step
  receiver->TakeHit();
  DestroyItem();
}

}  // namespace game
