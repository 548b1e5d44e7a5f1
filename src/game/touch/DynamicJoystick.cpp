/*
 * Tracks one touch from its press on the joystick to its release. Begin fixes the origin, Move
 * turns the finger's offset into the knob position and the readings, and End zeroes both; held_
 * gates the last two. Touch positions are in pixels and are divided by the canvas scale before
 * they reach the UI.
 */
#include "game/touch/DynamicJoystick.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UISystem.h"

namespace game {

void DynamicJoystick::Describe(sky::FieldSet<DynamicJoystick>& f) {
  f.Field("background", &DynamicJoystick::background)
      .Field("handle", &DynamicJoystick::handle)
      .Field("handleRange", &DynamicJoystick::handleRange);
}

float DynamicJoystick::PixelsPerUnit() const {
  const sky::RectTransform* area = GetComponent<sky::RectTransform>();
  // Falls back to 1 so that callers can divide by the result.
  return area && area->pixelScale() > 0.0f ? area->pixelScale() : 1.0f;
}

void DynamicJoystick::Update() {
  const glm::vec2 touch = sky::Input::touchPosition();
  if (sky::Input::GetTouchDown()) {
    sky::Scene* scene = gameObject().scene();
    sky::UISystem* ui = scene ? scene->GetSystem<sky::UISystem>() : nullptr;
    const sky::RectTransform* top = ui ? ui->ElementAt(touch) : nullptr;
    // Judged by the topmost element under the finger, so an unrelated element covering the
    // joystick keeps the touch from it.
    held_ = top && top->transform().IsChildOf(transform());
    if (held_) Begin(touch);
  }
  if (!held_) return;
  if (sky::Input::GetTouch()) Move(touch);
  // Comes after Move, so an update that sees the release ends with zero readings.
  if (sky::Input::GetTouchUp()) End();
}

void DynamicJoystick::Begin(glm::vec2 touch) {
  origin_ = touch;
  input_ = glm::vec2(0.0f);
  const sky::RectTransform* area = GetComponent<sky::RectTransform>();
  if (sky::RectTransform* ring = background.get(); ring && area) {
    ring->anchoredPosition = (origin_ - area->screenRect().center()) / PixelsPerUnit();
  }
  if (sky::RectTransform* knob = handle.get()) knob->anchoredPosition = glm::vec2(0.0f);
}

void DynamicJoystick::Move(glm::vec2 touch) {
  if (handleRange <= 0.0f) return;
  glm::vec2 offset = (touch - origin_) / PixelsPerUnit();
  const float length = glm::length(offset);
  // Shortens the offset without changing its direction: with a range of 120, a drag of 160 units
  // to the right puts the knob at 120 and reads 1.
  if (length > handleRange) offset *= handleRange / length;
  if (sky::RectTransform* knob = handle.get()) knob->anchoredPosition = offset;
  // Screen y grows downwards; a knob pushed up reads positive.
  input_ = glm::vec2(offset.x, -offset.y) / handleRange;
}

void DynamicJoystick::End() {
  held_ = false;
  input_ = glm::vec2(0.0f);
  if (sky::RectTransform* knob = handle.get()) knob->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace game
