#pragma once
// Kind of a level template: decides platform count, special platforms, scenery and HUD caption.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class LevelType { Normal = 0, Tip = 1, Boss = 2, Bonus = 3, Pisa = 4, Random = 5, Cat = 6 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::LevelType> {
  static constexpr const char* names[] = {"Normal", "Tip",    "Boss", "Bonus",
                                          "Pisa",   "Random", "Cat"};
};
}  // namespace sky
