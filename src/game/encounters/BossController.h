#pragma once
// The boss: fetches the items its platform drops and throws them at the player. Walking,
// throwing and taking hits arrive with the boss fight; until then it keeps what the spawner
// hands it (its spawner, the item to fetch), so the item cycle runs unchanged later.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class PlatformSpawner;

class BossController : public sky::Component {
 public:
  sky::Ref<sky::Transform> head;  // where the player's items fly
  sky::Ref<sky::Transform> target;
  sky::Ref<sky::Transform> lookTarget;
  sky::Ref<PlatformSpawner> platformSpawner;

  static void Describe(sky::FieldSet<BossController>& f);

  // The item to fetch next (also what the boss turns to).
  void SetMoveTarget(sky::Transform* item);
  // The spawner that drops the boss's items.
  void SetPlatform(PlatformSpawner* spawner) { platformSpawner = spawner; }
};

}  // namespace game
