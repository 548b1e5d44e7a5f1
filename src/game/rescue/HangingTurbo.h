#pragma once
// The hanging hostage rig a hanging-hostage platform spawns: a hostage under a flying turbo over
// one of several stands, and the swing hook that leads on once the hostage is saved (the spawner
// links the platform's route through `hook`).

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
}

namespace game {

class Platform;

class HangingTurbo : public sky::Component {
 public:
  std::vector<sky::AssetRef<sky::Prefab>> hostages;
  std::vector<sky::Ref<sky::GameObject>> stands;  // the rig shows one of them
  std::vector<sky::Ref<sky::Transform>> spawnPositions;
  sky::Ref<Platform> platform;
  sky::Ref<sky::GameObject> hook;  // carries the rig's swing Hook
  sky::Ref<sky::GameObject> turbo;
  int hostageSavedCount = 0;
  sky::Ref<sky::Animator> animator;  // integer "state" 1 after the first save

  static void Describe(sky::FieldSet<HangingTurbo>& f);

  // Called by a saved hostage: the first save makes the hook usable and frames it.
  void HostageSaved();

  // Draws the hostage, its spawn position and the stand; hangs the hostage under the turbo.
  void Start() override;

  // The hostage spawned under the turbo; null before Start or when none could be made.
  sky::GameObject* spawnedHostage() const { return spawned_.get(); }

 private:
  sky::Ref<sky::GameObject> spawned_;
};

}  // namespace game
