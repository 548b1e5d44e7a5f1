#pragma once
// Spawn records filled in a platform template: which enemy and item templates, how many of each.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"

namespace game {

struct EnemyTypeData {
  sky::AssetRef<sky::Prefab> enemyPrefab;
  int count = 0;
  static void Describe(sky::FieldSet<EnemyTypeData>& f);
};

struct EnemySpawnData {
  std::vector<EnemyTypeData> enemyTypeData;
  static void Describe(sky::FieldSet<EnemySpawnData>& f);
};

struct ItemTypeData {
  sky::AssetRef<sky::Prefab> itemPrefab;
  int count = 0;
  static void Describe(sky::FieldSet<ItemTypeData>& f);
};

struct ItemSpawnData {
  std::vector<ItemTypeData> itemTypeData;
  static void Describe(sky::FieldSet<ItemSpawnData>& f);
};

}  // namespace game
