#pragma once
// The floating "+N" of a chest that pays: a text template whose first child holds the label.

#include <glm/vec3.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"

namespace game {

// Instantiates `plusText` beside `at` (up and to the left), unrotated, with its label set to "+"
// and `amount`; it goes after 1 s. A missing template shows nothing.
void ShowRewardText(const sky::AssetRef<sky::Prefab>& plusText, const glm::vec3& at, int amount);

// Texts of `plusText` parked with the level, so that a payout in play re-arms one instead of
// cloning the template (its canvas included). For Start.
void WarmRewardText(const sky::AssetRef<sky::Prefab>& plusText);

// Pays `amount` into the level's coins (saved with the level), as every chest does.
void PayLevelCoins(int amount);

}  // namespace game
