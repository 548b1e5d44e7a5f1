#pragma once
// The pole's handle: roped and held once wrapped, it tilts the pole and lowers the hostage; let
// go, the pole swings back upright and the hostage is drawn up again.

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace game {

class Player;
class Pole;
class RopeWrapper;

class PoleController : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<Player> player;
  sky::Ref<sky::Transform> mesh;  // the tilting part
  sky::Ref<sky::GameObject> tip;
  bool rotate = false;
  glm::quat targetEuler{1.0f, 0.0f, 0.0f, 0.0f};
  sky::Ref<Pole> pole;

  static void Describe(sky::FieldSet<PoleController>& f);

  // One frame of the tilt towards targetEuler.
  void Rotate();

  // Its rope grab.
  void Awake() override;
  // Player and pole lookup.
  void Start() override;
  // The tilt, every frame once the handle was first held.
  void Update() override;
  // Play, with the level's player known.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  RopeAim Aim() override;
  // Held and wrapped: tilt and lower.
  void OnHeld(bool fullyWrapped) override;
  // The rope has come in: the pole rights itself.
  void OnReleased(bool fullyWrapped) override;
};

}  // namespace game
