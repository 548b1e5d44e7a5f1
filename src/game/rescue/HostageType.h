#pragma once
// How a hostage is held: tied under a pole, or hanging from a flying turbo.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class HostageType { Wrapped = 0, Hang = 1 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::HostageType> {
  static constexpr const char* names[] = {"Wrapped", "Hang"};
};
}  // namespace sky
