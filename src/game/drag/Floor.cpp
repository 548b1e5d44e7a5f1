/*
 * Binds the shapes list to its key; Awake changes nothing.
 */
#include "game/drag/Floor.h"

namespace game {

void Floor::Describe(sky::FieldSet<Floor>& f) {
  f.Field("shapes", &Floor::shapes);
}

void Floor::Awake() {}

}  // namespace game
