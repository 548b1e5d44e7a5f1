#pragma once
// Kind of enemy, and the side a thrown enemy's spinning ragdoll is flung to.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class EnemyType { Normal = 0, Boss = 1, Tip = 2, Gun = 3, Armored = 4, BossFat = 5 };

enum class Direction { None = 0, Left = 1, Right = 2 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::EnemyType> {
  static constexpr const char* names[] = {"Normal", "Boss", "Tip", "Gun", "Armored", "BossFat"};
};
template <>
struct EnumNames<game::Direction> {
  static constexpr const char* names[] = {"None", "Left", "Right"};
};
}  // namespace sky
