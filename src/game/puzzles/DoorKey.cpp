/*
 * Lets one key be roped, dragged and handed to its door. The grab made in Awake reports back here:
 * OnGrabbing hangs the key on its joint, OnGrabbed starts the drag, and OnReleased starts a flight
 * that Door::Update carries out frame by frame.
 */
#include "game/puzzles/DoorKey.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/puzzles/Door.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"
#include "game/rope/Throwable.h"

namespace game {

void DoorKey::Describe(sky::FieldSet<DoorKey>& f) {
  f.Field("shape", &DoorKey::shape)
      .Field("jointPrefab", &DoorKey::jointPrefab)
      .Field("ropeWrapper", &DoorKey::ropeWrapper);
}

void DoorKey::Awake() {
  grab_ = &RopeGrab::On(*this, {RopeOrder::BandThenRope, RopeLetGo::Keep, RopeLetGo::Keep});
}

void DoorKey::Start() {
  joint = throwable::MakeHandle(*this, jointPrefab);
  rigidbody = GetComponent<sky::RigidBody>();
  platform = gameObject().GetComponentInParent<Platform>();
  player = GameContext::Of(*this).player();
}

void DoorKey::UnFreeze() {
  if (!rigidbody) return;
  // Undoes the kinematic state set in OnReleased, so physics moves the body again.
  rigidbody->SetKinematic(false);
  // Dropped, not thrown: the body would keep the speed of its flight to the lock.
  rigidbody->SetVelocity(glm::vec3(0.0f));
  rigidbody->SetAngularVelocity(glm::vec3(0.0f));
}

bool DoorKey::RopeTouchable(RopeTouch) {
  // While one key flies the door is not Controllable(), so the rest of the row ignores touches
  // too.
  const Door* d = door.get();
  return GameContext::Of(*this).InPlay() && d && d->Controllable() && d->InReach() && player &&
         player->Controllable;
}

RopeWrapper* DoorKey::RopeBand() const {
  return ropeWrapper.get();
}

void DoorKey::OnGrabbing() {
  if (!dragController && platform) dragController = platform->dragController;
  throwable::Attach(Grip(), transform().position(), rigidbody.get());
}

RopeAim DoorKey::Aim() {
  return throwable::Aim(Grip());
}

void DoorKey::OnGrabbed() {
  throwable::StartDrag(Grip());
  // A key is dragged at once: it flies to the lock whether or not the band completed.
  if (DragController* drag = dragController.get()) drag->controllable = true;
  // Door::FlyKey moves the key selected here, so this has to come before UnlockDoor().
  door->SelectKey(this);
}

void DoorKey::OnReleased(bool) {
  throwable::LetGo(Grip());
  // The door now moves the key through its transform; a kinematic body is not pulled off the path
  // by gravity.
  if (rigidbody) rigidbody->SetKinematic(true);
  door->UnlockDoor();
}

}  // namespace game
