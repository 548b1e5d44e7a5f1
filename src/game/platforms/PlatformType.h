#pragma once
// Kind of a platform: what its spawner fills it with and how the player and camera treat it.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class PlatformType {
  Normal = 0,
  Finish = 1,
  Boss = 2,
  Bonus = 3,
  Hook = 4,
  Pisa = 5,
  Hostage = 6,
  HostageHanging = 7,
  Door = 8,
  Cat = 9,
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::PlatformType> {
  static constexpr const char* names[] = {"Normal", "Finish",  "Boss",           "Bonus", "Hook",
                                          "Pisa",   "Hostage", "HostageHanging", "Door",  "Cat"};
};
}  // namespace sky
