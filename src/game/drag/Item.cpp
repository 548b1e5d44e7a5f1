/*
 * Binds the item's settings to their field keys; the control, damage, touch and collision methods
 * have empty bodies here and change no state.
 */
#include "game/drag/Item.h"

#include "game/player/RopeWrapper.h"

namespace game {

// The keys are plain strings, so renaming a member leaves its key unchanged.
void Item::Describe(sky::FieldSet<Item>& f) {
  f.Field("jointOb", &Item::jointOb)
      .Field("canControl", &Item::canControl)
      .Field("hitEffect", &Item::hitEffect)
      .Field("ropeWrapper", &Item::ropeWrapper)
      .Field("canDamage", &Item::canDamage);
}

void Item::EnableControl() {}

void Item::DisableControl() {}

void Item::DestroyItem() {}

void Item::MakeDamage(sky::GameObject& other) {}

void Item::Start() {}

void Item::Update() {}

void Item::OnTouchDown() {}

void Item::OnTouchDrag() {}

void Item::OnTouchUp() {}

void Item::OnCollisionEnter(const sky::Collision& collision) {}

}  // namespace game
