#pragma once
// Why a level was lost: raised where the player is beaten, named on the game-over screen.

#include <string_view>

#include "engine/assets/Fields.h"

namespace game {

enum class GameOverCause {
  None = 0,
  Enemy,        // punched or shot down by an enemy that reached the player
  Item,         // a boss's throw reached the player
  Hook,         // a gunner's hook reached the player
  TugOfWar,     // the tug of war over a gunner's hook was lost
  HostageFell,  // the hanging hostage fell past its stand
};

// The localisation key of the cause's line ("" for None).
std::string_view GameOverCauseKey(GameOverCause cause);

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::GameOverCause> {
  static constexpr const char* names[] = {"None", "Enemy",    "Item",
                                          "Hook", "TugOfWar", "HostageFell"};
};
}  // namespace sky
