#pragma once
// Keeps a world hint (a tutorial enemy's drag or release sign) floating over the body it is
// about, and shows it only while that body is within the player's reach: a sign hanging where
// the enemy once stood, or over an enemy on an island the player has not reached, teaches
// nothing. Runs in LateUpdate, after the ragdoll has moved.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class Transform;
}

namespace game {

class FloatOver : public sky::Component {
 public:
  sky::Ref<sky::Transform> body;  // the part the hint floats over (the enemy's head)
  float height = 0.9f;            // metres above the body
  float reach = 16.0f;            // metres from the player within which the hint shows

  static void Describe(sky::FieldSet<FloatOver>& f);

  void LateUpdate() override;

 private:
  void ShowParts(bool shown);

  bool shown_ = true;
};

}  // namespace game
