#pragma once
// The small chest inside a bonus prize: dropped when the prize bursts, it opens and pays 10
// coins. It outlives the prize.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
class Collider;
class RigidBody;
}  // namespace sky

namespace game {

class BonusChest : public sky::Component {
 public:
  sky::Ref<sky::Collider> boxCollider;
  sky::Ref<sky::RigidBody> rigidbody;
  sky::Ref<sky::Animator> animator;  // trigger "Open"
  sky::AssetRef<sky::Prefab> plusText;
  sky::Ref<sky::GameObject> coinParticle;

  static void Describe(sky::FieldSet<BonusChest>& f);

  // Out of the prize, solid and falling, lid open, coins shown; paid 0.75 s later.
  void OpenChest();
  sky::Sequence OpenChestSequence();

  // Collider, body and animator of its own object.
  void Start() override;

 private:
  bool opened_ = false;  // pays once, whatever opens it again
};

}  // namespace game
