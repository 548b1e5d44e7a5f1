#include "game/drag/Obstacle.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/core/IDamageAble.h"
#include "game/drag/DragController.h"
#include "game/drag/Throwable.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/player/RopeWrapper.h"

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
  if (!held_) return;
  held_ = false;
  throwable::LetGo({joint, ropeWrapper, player, dragController});
}

void Obstacle::DestroyItem() {
  if (broken_) return;
  broken_ = true;
  held_ = false;
  throwable::Break(*this,
                   {{joint, ropeWrapper, player, dragController}, &hitEffect, platform, this});
}

bool Obstacle::Touchable() const {
  return GameContext::Of(*this).InPlay() && canControl;
}

void Obstacle::Start() {
  player = GameContext::Of(*this).player();
  platform = gameObject().GetComponentInParent<Platform>();
  if (Platform* p = platform.get()) p->icontrolAbles.push_back(this);
  joint = throwable::MakeHandle(*this, jointOb);
  sky::WarmPool(hitEffect.get(), throwable::kHitEffectsWaiting);
  startPos = transform().position();
}

void Obstacle::OnTouchDown() {
  if (!Touchable()) return;
  if (!dragController && platform) dragController = platform->dragController;
  held_ = true;
  throwable::TakeHold({joint, ropeWrapper, player, dragController}, transform().position(),
                      GetComponent<sky::RigidBody>());
}

void Obstacle::OnTouchDrag() {
  // Only its own drag arms it: a press that did not grab it (controls were still off) must not,
  // even where an earlier throw left it far from its start.
  if (!held_ || !Touchable()) return;
  // Like every other held thing, the obstacle follows the finger once its band is complete;
  // otherwise it could only be moved by a flag left over from an earlier grab.
  if (ropeWrapper && ropeWrapper->wrapped && dragController) dragController->controllable = true;
  if (glm::distance(transform().position(), startPos) > kArmingDistance) canDamage = true;
}

void Obstacle::OnTouchUp() {
  // A release whose press went down while touches were ignored has nothing to let go of.
  if (!held_ || !Touchable()) return;
  held_ = false;
  throwable::LetGo({joint, ropeWrapper, player, dragController});
}

void Obstacle::OnCollisionEnter(const sky::Collision& collision) {
  if (!canDamage) return;
  sky::GameObject* other = collision.gameObject.get();
  IDamageAble* receiver = other ? other->GetComponent<IDamageAble>() : nullptr;
  if (!receiver) return;
  canDamage = false;  // one receiver only, even when several contacts begin in the same step
  receiver->GetDamage();
  DestroyItem();
}

}  // namespace game
