#pragma once
// Checks a boss or bonus level template before it is played, so that a template that could only
// hang (a boss with nowhere to stand or nothing to throw, a fight without a health bar, a bonus
// level without prizes) is refused with one clear line instead.

#include <string>

#include "engine/assets/Prefab.h"

namespace game {

// What the level template lacks for its boss fight or bonus prizes, in words that name the
// template and the part at fault; empty when it can be played (and for every other level type).
// Reads the template objects only; O(objects of its platform templates).
std::string SpecialLevelProblem(const sky::Prefab& level);

}  // namespace game
