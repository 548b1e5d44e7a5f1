/*
 * Adds a small turn to the object's local rotation in LateUpdate, scaled by frame time so the spin
 * rate does not depend on the frame rate.
 */
#include "game/player/Rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game {

void Rotation::Describe(sky::FieldSet<Rotation>& f) {
  f.Field("x", &Rotation::x)
      .Field("y", &Rotation::y)
      .Field("z", &Rotation::z)
      .Field("reverse", &Rotation::reverse)
      .Field("speed", &Rotation::speed);
}

void Rotation::LateUpdate() {
  // At speed 90 and a 0.02 s frame this is 1.8 degrees, held in radians as angleAxis needs.
  const float step = glm::radians(sky::Time::deltaTime() * static_cast<float>(speed));
  const float sign = reverse ? -1.0f : 1.0f;
  sky::Transform& t = transform();
  // Each turn is about the object's own axis as the previous turn left it.
  const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const bool chosen[] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    if (!chosen[i]) continue;
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(step, sign * axes[i]));
  }
}

}  // namespace game
