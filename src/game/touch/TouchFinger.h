#pragma once
// The primary finger for the free-form controllers: pixels with y growing upwards (the touch
// input reports y downwards), so an upward swipe reads as up and pushes things away.

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace game {

inline glm::vec2 FingerUp() {
  const glm::vec2 p = sky::Input::touchPosition();
  return {p.x, static_cast<float>(sky::Screen::height()) - p.y};
}

// Pixels per screen width, the scale every controller turns finger travel into units with;
// at least 1 so a zero-sized screen never divides by zero.
inline float ScreenWidthScale() {
  const int w = sky::Screen::width();
  return w > 0 ? static_cast<float>(w) : 1.0f;
}

}  // namespace game
