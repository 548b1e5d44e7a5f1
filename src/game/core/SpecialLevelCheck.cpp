/*
 * Walks the platform templates of a boss or bonus level and returns the first problem as text, or
 * an empty string when there is none. SpecialLevelProblem picks the checks from the level type,
 * and for a boss platform it hands the spawner to BossPlatformProblem and puts the level
 * template's name in front of the answer. Everything is read from the components on the prefab
 * roots; nothing is spawned.
 */
#include "game/core/SpecialLevelCheck.h"

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"  // the health bar Ref
#include "game/bonus/BonusController.h"
#include "game/boss/BossController.h"
#include "game/core/Level.h"
#include "game/platforms/Platform.h"
#include "game/platforms/PlatformSpawner.h"

namespace game {
namespace {

constexpr size_t kBossItemPositions = 6;  // the player's two items stand at positions 4 and 5

// Returns a fragment starting with "its", which the caller completes. The order of the checks
// matters: the size tests come before the indexing that relies on them.
std::string BossPlatformProblem(const std::string& name, const PlatformSpawner* spawner) {
  if (!spawner) return sky::Str("its boss platform \"", name, "\" has no PlatformSpawner");
  if (spawner->enemySpawnPos.empty()) {
    return sky::Str("its boss platform \"", name, "\" has no enemy spawn points");
  }
  // Five points are refused, six pass: positions 4 and 5 are the last two of six.
  if (spawner->itemSpawnPos.size() < kBossItemPositions) {
    return sky::Str("its boss platform \"", name, "\" has ", spawner->itemSpawnPos.size(),
                    " item spawn points, a boss fight needs ", kBossItemPositions);
  }
  if (spawner->itemSpawnData.size() < 2) {
    return sky::Str("its boss platform \"", name, "\" has no boss items and player items ",
                    "(itemSpawnDatas needs 2 entries)");
  }
  // Covers entries beyond the required two as well, but looks only at the first item type of each.
  for (const ItemSpawnData& entry : spawner->itemSpawnData) {
    if (entry.itemTypeData.empty() || !entry.itemTypeData[0].itemPrefab.get()) {
      return sky::Str("its boss platform \"", name, "\" lists an item entry without a template");
    }
  }
  if (spawner->enemySpawnData.size() < 2 || spawner->enemySpawnData[1].enemyTypeData.empty()) {
    return sky::Str("its boss platform \"", name, "\" has no minions (enemySpawnDatas[1])");
  }
  // Entry 0 exists because fewer than two entries were refused above. An empty list, an unresolved
  // prefab, a missing root and a root without a BossController all fall through to the same null.
  const auto& first = spawner->enemySpawnData[0].enemyTypeData;
  const sky::Prefab* bossPrefab = first.empty() ? nullptr : first[0].enemyPrefab.get();
  const sky::GameObject* bossRoot = bossPrefab ? bossPrefab->root() : nullptr;
  const BossController* boss = bossRoot ? bossRoot->GetComponent<BossController>() : nullptr;
  if (!boss) return sky::Str("its boss platform \"", name, "\" names no boss first");
  if (!boss->healthBar) {
    return sky::Str("its boss \"", bossPrefab->name(), "\" has no health bar");
  }
  return {};
}

}  // namespace

std::string SpecialLevelProblem(const sky::Prefab& prefab) {
  const sky::GameObject* root = prefab.root();
  const Level* level = root ? root->GetComponent<Level>() : nullptr;
  if (!level) return {};
  const bool boss = level->levelType == LevelType::Boss;
  const bool bonus = level->levelType == LevelType::Bonus;
  if (!boss && !bonus) return {};
  bool found = false;
  for (const sky::AssetRef<sky::Prefab>& ref : level->platform) {
    const sky::Prefab* platformPrefab = ref.get();
    const sky::GameObject* top = platformPrefab ? platformPrefab->root() : nullptr;
    const Platform* platform = top ? top->GetComponent<Platform>() : nullptr;
    // Applies to bonus levels and ordinary platforms too, so one broken reference refuses the
    // level even if a good platform came before it.
    if (!platform) {
      return sky::Str("level template \"", prefab.name(), "\": its platform \"", ref.name,
                      "\" does not exist or has no Platform");
    }
    // The loop goes on after a good boss platform, so a second, incomplete one is still reported.
    if (boss && platform->platformType == PlatformType::Boss) {
      found = true;
      const std::string problem =
          BossPlatformProblem(ref.name, top->GetComponent<PlatformSpawner>());
      if (!problem.empty()) return sky::Str("level template \"", prefab.name(), "\": ", problem);
    }
    if (bonus && top->GetComponentInChildren<BonusController>(true)) found = true;
  }
  if (found) return {};
  return sky::Str("level template \"", prefab.name(), "\": ",
                  boss ? "it has no boss platform" : "it has no platform with a bonus prize");
}

}  // namespace game
