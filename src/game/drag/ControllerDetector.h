#pragma once
// A touch surface that makes the player shoot the rope at the touched point.

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Platform;
class Player;

class ControllerDetector : public sky::Component {
 public:
  sky::Ref<Platform> platform;
  sky::Ref<Player> player;
  glm::vec3 worldPosition{0.0f};
  sky::Ref<sky::GameObject> clickedObject;

  // Player, platform and the empty marker the rope sticks to.
  void Start() override;
  // Ray from the main camera; the rope flies to the hit point.
  void OnTouchDown() override;
  // The rope comes back.
  void OnTouchUp() override;
  // Takes its rope marker along.
  void OnDestroy() override;
};

}  // namespace game
