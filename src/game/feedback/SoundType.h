#pragma once
// Sound effects the sound manager can pick by kind.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class SoundType {
  Shoot = 0,
  ManDeath = 1,
  FemaleDeath = 2,
  Hit = 3,
  ManScream = 4,
  WomanScream = 5,
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::SoundType> {
  static constexpr const char* names[] = {"Shoot", "ManDeath",  "FemaleDeath",
                                          "Hit",   "ManScream", "WomanScream"};
};
}  // namespace sky
