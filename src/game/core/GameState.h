#pragma once
// The one game state every touch handler consults; `Replay` is a request that is never stored.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class GameState { Start = 0, Play = 1, GameOver = 2, Completed = 3, Replay = 4, Pause = 5 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::GameState> {
  static constexpr const char* names[] = {"Start",     "Play",   "GameOver",
                                          "Completed", "Replay", "Pause"};
};
}  // namespace sky
