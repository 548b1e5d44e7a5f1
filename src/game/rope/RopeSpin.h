#pragma once
// What the boss, the bonus prizes and the level-end chest share: their spin about their own
// vertical axis and the puff that starts it.

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"

namespace sky {
class Transform;
}

namespace game {

// Turns `t` by `degrees` about the axis through its position along its own down direction.
void SpinStep(sky::Transform& t, float degrees);

// The spin puff 0.5 units above `at`, turned like it, unscaled; gone after 1 s. A missing
// template shows nothing.
void SpawnSpinEffect(const sky::AssetRef<sky::Prefab>& effect, const sky::Transform& at);

// Puffs of `effect` parked with the level (enough for spins that overlap), so that a spin in
// play re-arms one instead of cloning the template. For Start.
void WarmSpinEffect(const sky::AssetRef<sky::Prefab>& effect);

}  // namespace game
