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
  std::vector<EnemyTypeData> enemyTypeDatas;
  static void Describe(sky::FieldSet<EnemySpawnData>& f);
};

struct ItemTypeDatas {
  sky::AssetRef<sky::Prefab> itemPrefab;
  int count = 0;
  static void Describe(sky::FieldSet<ItemTypeDatas>& f);
};

struct ItemSpawnDatas {
  std::vector<ItemTypeDatas> itemTypeDatas;
  static void Describe(sky::FieldSet<ItemSpawnDatas>& f);
};

}  // namespace game
