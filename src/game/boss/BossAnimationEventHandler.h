#pragma once
// On the boss's animated model: hands the clips' events (PickUp, Throw, ChangeMesh) to the
// BossController above it.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class BossController;

class BossAnimationEventHandler : public sky::Component {
 public:
  sky::Ref<BossController> bossController;

  static void Describe(sky::FieldSet<BossAnimationEventHandler>& f);

  // The hand reaches the item.
  void PickUp();
  // The item leaves the hand.
  void Throw();
  // The fat boss puffs up.
  void ChangeMesh();

  // The controller among the parents.
  void Start() override;
};

}  // namespace game
