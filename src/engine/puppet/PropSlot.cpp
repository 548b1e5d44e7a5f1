/*
 * Carries one prop at a time: SetProp drops the old one, makes the new one kinematic and parents
 * it to the slot, and ClearProp frees it with the hand's velocity.
 */
#include "engine/puppet/PropSlot.h"

#include "engine/assets/Fields.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

namespace sky {

void PropSlot::Describe(FieldSet<PropSlot>& f) {
  f.Field("prop", &PropSlot::prop)
      .Field("propPosition", &PropSlot::propPosition)
      .Field("propRotation", &PropSlot::propRotation);
}

void PropSlot::Start() {
  if (prop && !held_) SetProp(prop.get());
}

void PropSlot::SetProp(GameObject* newProp) {
  if (newProp == held_.get()) return;
  ClearProp();
  if (!newProp) return;
  RigidBody* body = newProp->GetComponent<RigidBody>();
  if (!body) body = newProp->AddComponent<RigidBody>();
  body->SetKinematic(true);
  newProp->transform().SetParent(&transform(), false);
  newProp->transform().SetLocalPosition(propPosition);
  newProp->transform().SetLocalRotation(propRotation);
  held_ = newProp;
  prop = newProp;
}

void PropSlot::ClearProp() {
  GameObject* held = held_.get();
  // Both references are emptied first, so a prop destroyed meanwhile still leaves the slot empty.
  held_.reset();
  prop.reset();
  if (!held) return;
  // The hand's velocity at the slot, so a prop dropped from a swinging arm flies on with it.
  glm::vec3 velocity{0.0f};
  if (RigidBody* hand = gameObject().GetComponentInParent<RigidBody>()) {
    velocity = hand->GetPointVelocity(transform().position());
  }
  // Keeps the world pose, so the prop does not jump.
  held->transform().SetParent(nullptr, true);
  if (RigidBody* body = held->GetComponent<RigidBody>()) {
    // Made dynamic before the velocity is set, so that the physics step then carries it on.
    body->SetKinematic(false);
    body->SetVelocity(velocity);
    body->WakeUp();
  }
}

}  // namespace sky
