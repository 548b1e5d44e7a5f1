#pragma once
// The primary finger for the free-form controllers: pixels with y growing upwards (the touch
// input reports y downwards), so an upward swipe reads as up and pushes things away.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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

// What a finger drag is measured from: the finger at the capture, its position in units, and how
// far that lies from the dragged point's (x, z) then. Shared by the follow-finger controllers.
struct FingerCapture {
  glm::vec3 posStart{0.0f};
  glm::vec2 worldStartPos{0.0f};
  glm::vec2 worldDistance{0.0f};
};

// Captures the finger now for a point at (x, z) = `point`, `stepUnit` units per `scale` pixels.
inline FingerCapture CaptureFinger(glm::vec2 stepUnit, glm::vec2 scale, glm::vec2 point) {
  const glm::vec2 finger = FingerUp();
  FingerCapture c;
  c.posStart = glm::vec3(finger, 0.0f);
  c.worldStartPos = stepUnit * finger / scale;
  c.worldDistance = c.worldStartPos - point;
  return c;
}

// The dragged point's (x, z) for the finger now; `travel` gets the finger's travel in pixels.
inline glm::vec2 DraggedPoint(const FingerCapture& c, glm::vec2 stepUnit, glm::vec2 scale,
                              glm::vec3* travel) {
  *travel = glm::vec3(FingerUp(), 0.0f) - c.posStart;
  return glm::vec2(*travel) * stepUnit / scale + c.worldStartPos - c.worldDistance;
}

}  // namespace game
