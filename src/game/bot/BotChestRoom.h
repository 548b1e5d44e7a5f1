#pragma once
// The bot in the chest room: while the room is up it taps a closed chest whenever the chests
// take touches, and leaves with "no thanks" once the keys are spent. It sees only what is on the
// screen (button rectangles and whether they are shown) and acts by the tap it is given.

#include <functional>

#include <glm/vec2.hpp>

namespace game {

// One bot decision in the chest room; false when no room is up (the bot goes on with the other
// screens). `frames` counts the frames the current choice has been on screen; a tap comes once
// it reaches `readFrames`.
bool PlayChestRoom(int& frames, int readFrames, const std::function<void(glm::vec2)>& tap);

}  // namespace game
