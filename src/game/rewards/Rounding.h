#pragma once
// Amounts and percentages shown to the player round to the nearest whole number with halves going
// to the even neighbour (37.5 -> 38, 22.5 -> 22), on the single-precision value the screen has.

#include <cfenv>
#include <cmath>

namespace game {

inline int RoundHalfToEven(float value) {
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(value);
  std::fesetround(previous);
  return static_cast<int>(rounded);
}

}  // namespace game
