#pragma once
// The pole's handle: roped and held once wrapped, it tilts the pole and lowers the hostage; let
// go, the pole swings back upright and the hostage is drawn up again.

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Player;
class Pole;
class RopeWrapper;

class PoleController : public sky::Component {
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

  // Player and pole lookup.
  void Start() override;
  // The tilt, every frame once the handle was first held.
  void Update() override;
  // Ropes the handle.
  void OnTouchDown() override;
  // Held and wrapped: tilt and lower.
  void OnTouchDrag() override;
  // Let go: the rope comes in and the pole rights itself.
  void OnTouchUp() override;

 private:
  bool held_ = false;
};

}  // namespace game
