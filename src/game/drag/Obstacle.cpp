#include "game/drag/Obstacle.h"

#include "game/player/RopeWrapper.h"

namespace game {

void Obstacle::Describe(sky::FieldSet<Obstacle>& f) {
  f.Field("jointOb", &Obstacle::jointOb)
      .Field("hitEffect", &Obstacle::hitEffect)
      .Field("ropeWrapper", &Obstacle::ropeWrapper)
      .Field("canDamage", &Obstacle::canDamage);
}

void Obstacle::EnableControl() {}

void Obstacle::DisableControl() {}

void Obstacle::DestroyItem() {}

void Obstacle::Start() {}

void Obstacle::OnTouchDown() {}

void Obstacle::OnTouchDrag() {}

void Obstacle::OnTouchUp() {}

void Obstacle::OnCollisionEnter(const sky::Collision& collision) {}

}  // namespace game
