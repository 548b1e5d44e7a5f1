#pragma once
// The screens the panel manager switches; each value names one screen object.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class Panels {
  HomePanel = 0,
  HUDPanel = 1,
  LevelCompletePanel = 2,
  GameOverPanel = 3,
  SettingsPanel = 4,
  SkinUnlockedPanel = 5,
  ShopPanel = 6,
  NetworkPanel = 7,
  RatePanel = 8,
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::Panels> {
  static constexpr const char* names[] = {"HomePanel",     "HUDPanel",      "LevelCompletePanel",
                                          "GameOverPanel", "SettingsPanel", "SkinUnlockedPanel",
                                          "ShopPanel",     "NetworkPanel",  "RatePanel"};
};
}  // namespace sky
