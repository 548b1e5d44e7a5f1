#pragma once
// Keeps a world hint (a tutorial enemy's drag or release sign) floating over the body it is
// about, and shows it only while the player holds that enemy on the rope: that is when dragging
// and letting go are the thing to do. Before the grab the HUD asks for a touch; signs standing
// over every idle tutorial enemy read as loose gizmos. Runs in LateUpdate, after the ragdoll
// has moved.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class Transform;
}

namespace game {

class RagdollController;

class FloatOver : public sky::Component {
 public:
  sky::Ref<sky::Transform> body;  // the part the hint floats over (the enemy's head)
  float height = 0.9f;            // metres above the body

  static void Describe(sky::FieldSet<FloatOver>& f);

  // Finds the enemy the hint belongs to.
  void Start() override;
  void LateUpdate() override;

 private:
  void ShowParts(bool shown);

  sky::Ref<RagdollController> enemy_;
  bool shown_ = true;
};

}  // namespace game
