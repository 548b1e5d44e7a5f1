#pragma once
// The shape of a door key; only a Square key opens a door.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class DoorKeyShape { Square = 0, Triangle = 1, Star = 2 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::DoorKeyShape> {
  static constexpr const char* names[] = {"Square", "Triangle", "Star"};
};
}  // namespace sky
