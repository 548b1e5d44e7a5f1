#pragma once
// A place on a puppet's hand that carries a prop (a weapon): the prop rides along as a kinematic
// body parented to the slot, and falls as a free dynamic body once the slot is cleared.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {

template <class T>
class FieldSet;
class GameObject;

class PropSlot : public Component {
 public:
  // Scene fields: the prop held from the start (taken before the first frame) and where it sits
  // in the slot's space.
  Ref<GameObject> prop;
  glm::vec3 propPosition{0.0f};
  glm::quat propRotation{1.0f, 0.0f, 0.0f, 0.0f};

  static void Describe(FieldSet<PropSlot>& f);

  // Takes the prop into the hand (dropping one already held). A prop without a RigidBody gets a
  // kinematic one, so that its colliders never join the hand's body.
  void SetProp(GameObject* newProp);
  // Lets the prop go where it is, dynamic, moving with the hand's velocity. No-op when empty.
  void ClearProp();
  GameObject* currentProp() const { return held_.get(); }

  void Start() override;

 private:
  Ref<GameObject> held_;
};

}  // namespace sky
