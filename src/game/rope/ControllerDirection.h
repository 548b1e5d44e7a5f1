#pragma once
// Movement setting of the drag and free-form touch controllers.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class ControllerDirection { Horizontal = 0, Vertical = 1, Both = 2, Line = 3 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::ControllerDirection> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Both", "Line"};
};
}  // namespace sky
