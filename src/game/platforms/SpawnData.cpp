/*
 * Binds each spawn record's members to the string keys they are described under, nesting
 * prefab-and-count entries inside a list per spawn entry; a key must keep matching the data that
 * fills it.
 */
#include "game/platforms/SpawnData.h"

namespace game {

void EnemyTypeData::Describe(sky::FieldSet<EnemyTypeData>& f) {
  f.Field("enemyPrefab", &EnemyTypeData::enemyPrefab).Field("count", &EnemyTypeData::count);
}

void EnemySpawnData::Describe(sky::FieldSet<EnemySpawnData>& f) {
  f.Field("enemyTypeDatas", &EnemySpawnData::enemyTypeDatas);
}

void ItemTypeDatas::Describe(sky::FieldSet<ItemTypeDatas>& f) {
  f.Field("itemPrefab", &ItemTypeDatas::itemPrefab).Field("count", &ItemTypeDatas::count);
}

void ItemSpawnDatas::Describe(sky::FieldSet<ItemSpawnDatas>& f) {
  f.Field("itemTypeDatas", &ItemSpawnDatas::itemTypeDatas);
}

}  // namespace game
