#pragma once
// A touch surface that makes the player shoot the rope at the touched point.

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace game {

class Platform;
class Player;

class ControllerDetector : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<Platform> platform;
  sky::Ref<Player> player;
  glm::vec3 worldPosition{0.0f};
  sky::Ref<sky::GameObject> clickedObject;

  // Its rope grab (no band: nothing winds).
  void Awake() override;
  // Player, platform and the empty marker the rope sticks to.
  void Start() override;
  // In play.
  bool RopeTouchable(RopeTouch touch) override;
  // Ray from the main camera; the rope flies to the hit point, or nowhere when nothing is hit.
  RopeAim Aim() override;
  // The rope has come back.
  void OnReleased(bool) override {}
  // Takes its rope marker along.
  void OnDestroy() override;
};

}  // namespace game
