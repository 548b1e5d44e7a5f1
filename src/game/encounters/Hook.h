#pragma once
// A swing point the player ropes and rides: on hook platforms one after another, on a hanging
// hostage rig once the hostage is saved. The swing itself (touch handling, the ride) arrives
// with the hook swing; until then the platform and spawner can already switch it, turn it and
// link its walk route.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class OffMeshLink;
}

namespace game {

class RopeWrapper;

class Hook : public sky::Component {
 public:
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<sky::Transform> lookTarget;  // what the camera frames while this is the current hook
  sky::Ref<sky::Transform> mesh;
  sky::Ref<sky::OffMeshLink> offMeshLink;  // outgoing; its end is wired by the spawner
  bool controllable = false;
  sky::Ref<sky::GameObject> tip;

  static void Describe(sky::FieldSet<Hook>& f);

  // Whether the hook answers touches; its hint shows while it does.
  void ChangeControllable(bool value);
  // Hooks on the positive X side of their platform hang mirrored: the model turns 180 degrees.
  void ChangeRotation(bool change);
};

}  // namespace game
