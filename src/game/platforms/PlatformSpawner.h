#pragma once
// Fills its platform before the first frame (enemies, items or the player's boss items, a
// hostage), wires hooks into the off-mesh link chain, and on a boss platform runs the boss item
// cycle with its minions for the rest of the fight.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/platforms/SpawnData.h"

namespace game {

class Platform;

class PlatformSpawner : public sky::Component {
 public:
  std::vector<EnemySpawnData> enemySpawnData;
  std::vector<sky::Ref<sky::Transform>> enemySpawnPos;
  std::vector<ItemSpawnData> itemSpawnData;
  std::vector<sky::Ref<sky::Transform>> itemSpawnPos;
  sky::AssetRef<sky::Prefab> hostage;
  std::vector<sky::Ref<sky::Transform>> hostageSpawnPos;
  sky::Ref<sky::Transform> enemy;
  bool spawnItem = false;
  float waitTime = 3.0f;
  sky::AssetRef<sky::Prefab> spawnParticle;
  sky::Ref<Platform> platform;
  std::vector<sky::Ref<sky::Transform>> spawnedItems;

  static void Describe(sky::FieldSet<PlatformSpawner>& f);

  // Number of hooks recorded on a hook platform.
  int GetItemsCount() const;
  // Hook `index` in spawn order; null when out of range or destroyed.
  sky::Transform* GetItemByIndex(int index) const;
  // The boss asks for the next item cycle, without a wait, on the next frame.
  void SpawnBossItem();
  // A throwable item for the player at `position` after `waitTime` seconds, while the boss lives.
  void SpawnPlayerItem(const glm::vec3& position, float waitTime);
  sky::Sequence SpawnPlayerItemSequence(glm::vec3 position, float waitTime);
  // Enemies at random unused spawn points (in list order on a boss platform).
  void SpawnEnemies();
  // Ordinary items; hooks and hanging rigs are linked into the walk chain.
  void SpawnItems();
  // The player's two items at item positions 4 and 5 of a boss platform.
  void SpawnPlayerItems();
  // One hostage at a random hostage position.
  void SpawnHostage();
  // One boss item cycle after `wait` seconds: a minion, then an item for the boss to fetch.
  void BossItemCycle(float wait);
  sky::Sequence BossItemCycleSequence(float wait);
  // One ordinary enemy from the second spawn entry, sent at the player at once.
  void SpawnMinion();
  sky::Sequence SpawnMinionSequence();

  // Fills the platform.
  void Start() override;
  // Starts a boss item cycle when one is due.
  void Update() override;

 private:
  // Hook platforms: records the hook, turns it to its side and chains its off-mesh link after the
  // hook spawned before it (of whatever type); `k` of `count` is its place within its type.
  void LinkHook(sky::GameObject& made, bool positiveSide, int k, int count);
  // Hanging-hostage platforms: the walk route runs over the rig's hook to the next platform.
  void LinkHangingRig(sky::GameObject& made);
  // Instantiates `prefab` as a child of the spawner; null (logged) when the template is missing.
  sky::GameObject* Spawn(const sky::AssetRef<sky::Prefab>& prefab, const glm::vec3& position,
                         const glm::quat& rotation);
  // The spawn puff, when the platform has one.
  void SpawnEffect(const glm::vec3& position);

  bool fightStarted_ = false;  // the boss's first fetch has been asked for
};

}  // namespace game
