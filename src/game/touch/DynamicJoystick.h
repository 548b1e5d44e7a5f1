#pragma once
// An on-screen joystick that appears where the finger goes down inside its area: the knob
// follows the finger within `handleRange` canvas units of that point, and the readings are the
// knob's offset over the range (-1 to 1; up and right positive). Back to zero on release.

#include <glm/vec2.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DynamicJoystick : public sky::Component {
 public:
  sky::Ref<sky::RectTransform> background;  // the ring, moved to the touch-down point
  sky::Ref<sky::RectTransform> handle;      // the knob, a child of the ring
  float handleRange = 120.0f;               // canvas units from the ring's centre

  static void Describe(sky::FieldSet<DynamicJoystick>& f);

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }

  // Follows the primary touch that went down on the joystick's area.
  void Update() override;

 private:
  void Begin(glm::vec2 touch);
  void Move(glm::vec2 touch);
  void End();
  // Pixels per canvas unit of the joystick's area (the canvas scale).
  float PixelsPerUnit() const;
  glm::vec2 origin_{0.0f};  // touch-down point, pixels
  glm::vec2 input_{0.0f};
  bool held_ = false;  // the current touch went down on the area
};

}  // namespace game
