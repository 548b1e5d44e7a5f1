#pragma once
// Moves its object by an on-screen joystick while the game is in play, one physics step at a
// time: sideways (Horizontal), in depth (Vertical), freely on the ground turning to face the
// way (Both), or to one of four points `range` away along the axes (Line).

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/rope/ControllerDirection.h"

namespace game {

class DynamicJoystick;

class ControllerJoystickSmooth : public sky::Component {
 public:
  ControllerDirection controllerDirection = ControllerDirection::Horizontal;
  sky::Ref<DynamicJoystick> joystick;  // empty: the first joystick of the scene
  float moveSpeed = 10.0f;
  float rotateSpeed = 10.0f;
  float range = 5.0f;

  static void Describe(sky::FieldSet<ControllerJoystickSmooth>& f);

  void Start() override;
  void FixedUpdate() override;
  // The first dynamic joystick in the scene.
  void FindJoystick();
  // One step of movement for the readings `h` (right) and `v` (up), over `dt` seconds.
  void Step(float h, float v, float dt);
};

}  // namespace game
