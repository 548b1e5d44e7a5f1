/*
 * Binds the rig's two object references to their field names.
 */
#include "game/encounters/HangingTurbo.h"

namespace game {

void HangingTurbo::Describe(sky::FieldSet<HangingTurbo>& f) {
  f.Field("hook", &HangingTurbo::hook).Field("turbo", &HangingTurbo::turbo);
}

}  // namespace game
