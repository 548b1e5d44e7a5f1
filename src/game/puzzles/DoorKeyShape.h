#pragma once
// The shape of a door key and the shapes a door's lock takes.

#include <array>
#include <utility>

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class DoorKeyShape { Square = 0, Triangle = 1, Star = 2 };

// Every door is built with a square lock.
inline constexpr DoorKeyShape kDoorLock = DoorKeyShape::Square;

// Which key shape opens which lock, one row per pair: {lock, key}. A pair not listed is rejected
// at the mouth of the lock.
inline constexpr std::array<std::pair<DoorKeyShape, DoorKeyShape>, 1> kLockFits{{
    {DoorKeyShape::Square, DoorKeyShape::Square},
}};

// Whether a key of shape `key` opens a lock of shape `lock`.
constexpr bool KeyFits(DoorKeyShape lock, DoorKeyShape key) {
  for (const auto& [l, k] : kLockFits) {
    if (l == lock && k == key) return true;
  }
  return false;
}

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::DoorKeyShape> {
  static constexpr const char* names[] = {"Square", "Triangle", "Star"};
};
}  // namespace sky
