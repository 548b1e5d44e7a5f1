#include "game/platforms/PlatformSpawner.h"

namespace game {

void PlatformSpawner::Describe(sky::FieldSet<PlatformSpawner>& f) {
  f.Field("enemySpawnDatas", &PlatformSpawner::enemySpawnDatas)
      .Field("enemySpawnPos", &PlatformSpawner::enemySpawnPos)
      .Field("itemSpawnDatas", &PlatformSpawner::itemSpawnDatas)
      .Field("itemSpawnPos", &PlatformSpawner::itemSpawnPos)
      .Field("hostage", &PlatformSpawner::hostage)
      .Field("hostageSpawnPos", &PlatformSpawner::hostageSpawnPos)
      .Field("waitTime", &PlatformSpawner::waitTime)
      .Field("spawnParticle", &PlatformSpawner::spawnParticle);
}

int PlatformSpawner::GetItemsCount() const {
  return {};
}

sky::Transform* PlatformSpawner::GetItemByIndex(int index) const {
  return {};
}

void PlatformSpawner::SpawnBossItem() {}

void PlatformSpawner::SpawnPlayerItem(const glm::vec3& position, float waitTime) {}

sky::Sequence PlatformSpawner::_SpawnPlayerItem(glm::vec3 position, float waitTime) {
  co_return;
}

void PlatformSpawner::SpawnEnemies() {}

void PlatformSpawner::SpawnItems() {}

void PlatformSpawner::SpawnPlayerItems() {}

void PlatformSpawner::SpawnHostage() {}

void PlatformSpawner::BossItemCycle(float wait) {}

sky::Sequence PlatformSpawner::_BossItemCycle(float wait) {
  co_return;
}

void PlatformSpawner::SpawnMinion() {}

sky::Sequence PlatformSpawner::_SpawnMinion() {
  co_return;
}

void PlatformSpawner::Start() {}

void PlatformSpawner::Update() {}

}  // namespace game
