#pragma once
// The spinning ragdoll that replaces a thrown animated enemy: flung sideways or flying into
// another enemy, spinning for a second, then a limp body.

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/enemies/EnemyType.h"

namespace sky {
class RigidBody;
}

namespace game {

class Ragdoll : public sky::Component {
 public:
  sky::Ref<sky::RigidBody> rb;
  sky::Ref<sky::RigidBody> selfRigidbody;
  sky::Ref<sky::GameObject> tornadoEffect;
  sky::AssetRef<sky::Prefab> hitParticle;
  bool spin = true;
  float spinForce = 300.0f;
  float force = 2.0f;
  float reForce = 1.0f;
  Direction direction = Direction::None;
  sky::Ref<sky::Transform> target;

  static void Describe(sky::FieldSet<Ragdoll>& f);

  // Ends the spin: whirl hidden, root held, body falling freely.
  void StopRotate();
  sky::Sequence StopRotateSequence(float delay);

  // Fling to the side or hold for a target; StopRotate after 1 s.
  void Start() override;
  // Parks the hit effect's copies for this body's strikes. The level calls it while it loads,
  // for bodies that first wake in play (death bodies, a tower's crowd); Start calls it again.
  void WarmEffects();
  // Spins the body about the root while spin is set.
  void FixedUpdate() override;
  // Flies at the target and strikes it on arrival.
  void Update() override;
};

}  // namespace game
