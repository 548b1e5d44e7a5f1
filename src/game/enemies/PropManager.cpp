/*
 * Empties the hand's slot once, then has the weapon fix its scale and schedules its removal.
 */
#include "game/enemies/PropManager.h"

#include "engine/puppet/PropSlot.h"
#include "engine/scene/Scene.h"
#include "game/enemies/Weapon.h"

namespace game {

namespace {

constexpr float kDroppedWeaponLife = 3.0f;  // seconds

}  // namespace

void PropManager::Describe(sky::FieldSet<PropManager>& f) {
  f.Field("propSlot", &PropManager::propSlot).Field("weapon", &PropManager::weapon);
}

void PropManager::DropProp() {
  // Grabs and hits both call this, so the latch keeps a repeat from clearing the slot or
  // scheduling the removal again.
  if (dropped) return;
  dropped = true;
  if (propSlot) propSlot->ClearProp();
  sky::GameObject* held = weapon.get();
  if (!held) return;
  if (Weapon* prop = held->GetComponent<Weapon>()) prop->FixScale();
  sky::Destroy(held, kDroppedWeaponLife);
}

}  // namespace game
