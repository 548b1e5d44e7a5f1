#pragma once
// The hanging hostage rig a hanging-hostage platform spawns: a hostage under a flying turbo and
// the swing hook that leads on once the hostage is saved. The rescue itself arrives with the
// hostage encounter; the spawner already links the platform's route through `hook`.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class HangingTurbo : public sky::Component {
 public:
  sky::Ref<sky::GameObject> hook;  // carries the rig's swing Hook
  sky::Ref<sky::GameObject> turbo;

  static void Describe(sky::FieldSet<HangingTurbo>& f);
};

}  // namespace game
