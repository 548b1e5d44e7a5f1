/*
 * Registers the spawn records' members under string keys, nesting type entries inside each spawn
 * record's list.
 */
#include "game/platforms/SpawnData.h"

namespace game {

void EnemyTypeData::Describe(sky::FieldSet<EnemyTypeData>& f) {
  f.Field("enemyPrefab", &EnemyTypeData::enemyPrefab).Field("count", &EnemyTypeData::count);
}

void EnemySpawnData::Describe(sky::FieldSet<EnemySpawnData>& f) {
  // The key ends in "Datas" while the member does not; renaming one leaves the other unchanged.
  f.Field("enemyTypeDatas", &EnemySpawnData::enemyTypeData);
}

void ItemTypeData::Describe(sky::FieldSet<ItemTypeData>& f) {
  f.Field("itemPrefab", &ItemTypeData::itemPrefab).Field("count", &ItemTypeData::count);
}

void ItemSpawnData::Describe(sky::FieldSet<ItemSpawnData>& f) {
  // Same key and member mismatch as for enemies.
  f.Field("itemTypeDatas", &ItemSpawnData::itemTypeData);
}

}  // namespace game
