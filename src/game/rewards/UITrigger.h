#pragma once
// One multiplier zone of the reward wheel: its value, and its label's animation ("state" 0
// normal, 1 enlarged while the needle is over it, 2 chosen).

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
}

namespace game {

class UITrigger : public sky::Component {
 public:
  float value = 2.0f;  // the zone's multiplier

  static void Describe(sky::FieldSet<UITrigger>& f);

  // Restarts the label animation in `v` (0 normal, 1 enlarged).
  void TextScale(int v);
  // Marks the zone as the chosen one.
  void Select();

  // Finds the label's animator: the nearest one on the zone or above it.
  void Start() override;

 private:
  void SetState(int v);
  sky::Ref<sky::Animator> animator_;
};

}  // namespace game
