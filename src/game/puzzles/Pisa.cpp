/*
 * Turns a full rope wrap, or the player's arrival at a tower without a band, into a fall that
 * damages what it touches. Start gathers the body, the two shapes and the level references, and
 * adds the tower to its platform's controllables. OnReleased and EnableControl both set canDamage
 * and then call Topple, which unfreezes the body and pushes it at the player. From then on the
 * trigger and collision callbacks both lead to Strike, which ignores contacts while canDamage is
 * false.
 */
#include "game/puzzles/Pisa.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/IDamageable.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"
#include "game/rope/Throwable.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

// The direction is normalized before this is applied, so distance does not change the strength,
// and acceleration mode leaves mass out of it. An offset of (3, 0, 4) has length 5 and gives (60,
// 0, 80).
constexpr float kPull = 100.0f;            // acceleration-mode pull, once
constexpr float kMinPushDistance = 1e-5f;  // closer than this there is no direction to push

}  // namespace

// Joint, player, platform and body are absent because Start fills them in. A tower loaded with
// canDamage already true strikes from the beginning and is skipped by EnableControl.
void Pisa::Describe(sky::FieldSet<Pisa>& f) {
  f.Field("hitEffect", &Pisa::hitEffect)
      .Field("jointPrefab", &Pisa::jointPrefab)
      .Field("ropeWrapper", &Pisa::ropeWrapper)
      .Field("canDamage", &Pisa::canDamage);
}

void Pisa::Awake() {
  RopeGrab::On(*this, {RopeOrder::BandThenRope, RopeLetGo::Pull, RopeLetGo::PullHide});
}

void Pisa::Start() {
  joint = throwable::MakeHandle(*this, jointPrefab);
  player = GameContext::Of(*this).player();
  platform = gameObject().GetComponentInParent<Platform>();
  rigidbody = GetComponent<sky::RigidBody>();
  std::vector<sky::Collider*> colliders;
  gameObject().GetComponents(colliders);
  for (sky::Collider* c : colliders) {
    // The first collider of each shape wins and later ones are left as they are. If a shape is
    // absent its reference stays null, and ChangeCollider skips that half of the swap.
    if (c->shape == sky::ColliderShape::Capsule && !capsule_) capsule_ = c;
    if (c->shape == sky::ColliderShape::Box && !box_) box_ = c;
  }
  if (Platform* p = platform.get()) p->controllables.push_back(this);
  if (!ropeWrapper) {
    sky::Log::Error(sky::Str(
        "Pisa '", gameObject().name, "' on platform '",
        platform ? platform->gameObject().name : std::string("(none)"),
        "': no ropeWrapper to wrap, so the rope cannot topple it; it falls by itself when the "
        "player arrives"));
  }
}

void Pisa::EnableControl() {
  // A tower with a band waits for the rope. The canDamage test keeps a second arrival from pushing
  // a tower that has already fallen.
  if (ropeWrapper || canDamage) return;
  canDamage = true;
  Topple();
}

bool Pisa::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay()) return false;
  // A new touch needs the player and the band, because Aim dereferences ropeWrapper without a
  // check. Other touch phases need just the game to be in play.
  return touch != RopeTouch::Down || (player && ropeWrapper);
}

RopeWrapper* Pisa::RopeBand() const {
  return ropeWrapper.get();
}

void Pisa::OnGrabbing() {
  if (sky::ConfigurableJoint* j = joint.get()) {
    // The joint moves to the tower before the body is connected, so it takes hold where the tower
    // stands.
    j->transform().SetPosition(transform().position());
    j->SetConnectedBody(rigidbody.get());
  }
}

RopeAim Pisa::Aim() {
  return {player.get(), &ropeWrapper->transform(), joint ? &joint->transform() : nullptr};
}

void Pisa::OnReleased(bool fullyWrapped) {
  // The joint lets go whether or not the wrap is complete. It has to come before Topple, or the
  // joint would still hold the body being pushed.
  if (sky::ConfigurableJoint* j = joint.get()) j->SetConnectedBody(nullptr);
  if (!fullyWrapped) return;
  canDamage = true;
  Topple();
}

void Pisa::Topple() {
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeTower);
  // The template holds the tower upright until it is pulled; from then on it falls freely.
  if (rigidbody) rigidbody->SetConstraints(sky::kFreezeNone);
  // The push comes after the constraints are lifted, since a frozen body would not move under it.
  PushToPlayer();
}

void Pisa::PushToPlayer() {
  if (!rigidbody || !player) return;
  const glm::vec3 toPlayer = player->transform().position() - transform().position();
  const float distance = glm::length(toPlayer);
  // This also covers a distance of zero, where the division below would give an invalid force.
  if (distance <= kMinPushDistance) return;
  rigidbody->WakeUp();
  rigidbody->AddForce(toPlayer / distance * kPull, sky::ForceMode::Acceleration);
}

void Pisa::ChangeCollider() {
  if (hitEffect) hitEffect->SetActive(true);
  if (capsule_) capsule_->SetEnabled(false);
  if (box_) box_->SetEnabled(true);
}

void Pisa::Strike(sky::GameObject& other) {
  // Objects without a damage receiver are passed over before the swap, so touching scenery does
  // not use up the hit effect or change the shape. The swap happens once, while TakeHit is sent at
  // each contact with a receiver.
  if (!canDamage) return;
  IDamageable* receiver = other.GetComponent<IDamageable>();
  if (!receiver) return;
  if (!swapped_) {
    swapped_ = true;
    ChangeCollider();
  }
  receiver->TakeHit();
}

void Pisa::OnTriggerEnter(sky::Collider& other) {
  Strike(other.gameObject());
}

void Pisa::OnCollisionEnter(const sky::Collision& collision) {
  if (sky::GameObject* other = collision.gameObject.get()) Strike(*other);
}

}  // namespace game
