#pragma once
// Haptic patterns the taptic manager plays.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class HapticTypes {
  LightImpact = 0,
  MediumImpact = 1,
  HeavyImpact = 2,
  Failure = 3,
  Success = 4,
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::HapticTypes> {
  static constexpr const char* names[] = {"LightImpact", "MediumImpact", "HeavyImpact", "Failure",
                                          "Success"};
};
}  // namespace sky
