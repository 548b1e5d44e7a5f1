#pragma once
// One coin icon of a burst: scatters around the button, flies into the counter's icon, shrinks
// on the way, pulses the target with a light haptic and is gone 2.5 s after it was made. Moves
// after every other frame update, so the layout it reads is this frame's.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"

namespace sky {
class Animator;
}

namespace game {

class SpreadCollectable;

class UICoin : public sky::Component {
 public:
  sky::Ref<SpreadCollectable> spreadCollectable;  // found on the parents before the first frame
  bool isSpread = true;                           // scattering; then flying to the target
  glm::vec3 euler{0.0f};
  glm::vec2 spreadPosition{0.0f};  // scatter destination, in the burst's canvas units
  float randomDelay = 0.9f;
  sky::Ref<sky::Animator> animator;  // the target's

  static void Describe(sky::FieldSet<UICoin>& f);

  void Start() override;
  void LateUpdate() override;

 private:
  sky::Sequence SendSequence();
  // The arrival tick, pitched by how many icons of the burst came before.
  void Tick();
};

}  // namespace game
