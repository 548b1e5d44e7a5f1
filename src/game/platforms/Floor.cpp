/*
 * Draws one index at random on waking and activates that shape alone; an empty entry is skipped
 * when the shapes are switched.
 */
#include "game/platforms/Floor.h"

#include "engine/time/Random.h"

namespace game {

void Floor::Describe(sky::FieldSet<Floor>& f) {
  f.Field("shapes", &Floor::shapes);
}

void Floor::Awake() {
  const int count = static_cast<int>(shapes.size());
  if (count == 0) return;
  const int shown = sky::Random::Range(0, count);
  for (int i = 0; i < count; ++i) {
    if (sky::GameObject* shape = shapes[i].get()) shape->SetActive(i == shown);
  }
}

}  // namespace game
