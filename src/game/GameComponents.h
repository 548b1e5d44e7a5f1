#pragma once
// Makes every game component known to prefabs by its class name. Call once at start-up, after
// the engine modules have registered theirs and before the assets are loaded.

namespace game {

void RegisterGameComponents();

}  // namespace game
