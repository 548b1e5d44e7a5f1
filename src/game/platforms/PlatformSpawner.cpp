#include "game/platforms/PlatformSpawner.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "game/boss/BossController.h"
#include "game/boss/BossItem.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/RagdollController.h"
#include "game/enemies/RagdollMovement.h"
#include "game/platforms/Platform.h"
#include "game/platforms/ThreatTiming.h"
#include "game/player/Player.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"

namespace game {
namespace {

constexpr float kItemAfterMinion = 0.5f;
constexpr glm::vec3 kItemParticleLift{0.0f, 0.5f, 0.0f};
constexpr glm::vec3 kMinionParticleLift{0.0f, 1.0f, 0.0f};
constexpr int kPlayerItemSlots[] = {4, 5};  // item positions of the player's boss-fight items

// Spawned enemies, items and hostages face the player: turned about the vertical axis.
glm::quat FacingBack() {
  // Half a turn: a model facing +z ends up facing -z and its up axis stays put.
  return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

// glm's quaternion constructor takes w first, so this is the identity.
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The platform's outgoing link; fetched here when the platform has not started yet.
sky::OffMeshLink* LinkOf(Platform& platform) {
  // SetOffmeshLink may find nothing, so the result can still be null and callers test it.
  if (!platform.offMeshLink) platform.SetOffmeshLink();
  return platform.offMeshLink.get();
}

// Where links from the previous platform end on `platform`.
sky::Transform* EntryOf(Platform& platform) {
  // The next platform may not have run its Start yet. The entry is the first child of its link
  // object, and null when it has no link or that link has no child.
  if (!platform.endPoint) platform.SetOffmeshLink();
  return platform.endPoint.get();
}

sky::OffMeshLink* LinkOf(const Hook* hook) {
  return hook ? hook->offMeshLink.get() : nullptr;
}

}  // namespace

void PlatformSpawner::Describe(sky::FieldSet<PlatformSpawner>& f) {
  f.Field("enemySpawnDatas", &PlatformSpawner::enemySpawnData)
      .Field("enemySpawnPos", &PlatformSpawner::enemySpawnPos)
      .Field("itemSpawnDatas", &PlatformSpawner::itemSpawnData)
      .Field("itemSpawnPos", &PlatformSpawner::itemSpawnPos)
      .Field("hostage", &PlatformSpawner::hostage)
      .Field("hostageSpawnPos", &PlatformSpawner::hostageSpawnPos)
      .Field("waitTime", &PlatformSpawner::waitTime)
      .Field("spawnParticle", &PlatformSpawner::spawnParticle);
}

// The signed result matters to Platform::ChangeLookTarget: an empty row gives 0 - 1 = -1, so its
// index counts as past the end and the player moves on.
int PlatformSpawner::GetItemsCount() const {
  return static_cast<int>(spawnedItems.size());
}

// Out-of-range indexes give null instead of failing, which Platform relies on when it asks for
// item 0 of a row that may be empty.
sky::Transform* PlatformSpawner::GetItemByIndex(int index) const {
  if (index < 0 || index >= GetItemsCount()) return nullptr;
  return spawnedItems[index].get();
}

// Rearms Update, which starts the next cycle as soon as its own tests pass. Clearing waitTime
// drops the opening delay from then on, but the pause between minion and item stays.
void PlatformSpawner::SpawnBossItem() {
  waitTime = 0.0f;
  spawnItem = false;
}

void PlatformSpawner::SpawnPlayerItem(const glm::vec3& position, float waitTime) {
  StartSequence(SpawnPlayerItemSequence(position, waitTime));
}

sky::Sequence PlatformSpawner::SpawnPlayerItemSequence(glm::vec3 position, float waitTime) {
  co_await sky::Wait(waitTime);
  if (!enemy) co_return;  // the boss is gone: nothing left to throw at
  if (itemSpawnData.size() < 2 || itemSpawnData[1].itemTypeData.empty()) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                               "': itemSpawnDatas[1] names no player item"));
    co_return;
  }
  sky::GameObject* item = Spawn(itemSpawnData[1].itemTypeData[0].itemPrefab, position, kNoRotation);
  BossItem* bossItem = item ? item->GetComponent<BossItem>() : nullptr;
  if (!bossItem) co_return;
  const BossController* boss = enemy->gameObject().GetComponent<BossController>();
  bossItem->hitTarget = boss ? boss->head : sky::Ref<sky::Transform>();
  bossItem->Controllable = true;
  bossItem->belongsToPlayer = true;
}

void PlatformSpawner::SpawnEnemies() {
  const bool boss = platform && platform->platformType == PlatformType::Boss;
  const bool pisa = platform && platform->platformType == PlatformType::Pisa;
  for (const EnemySpawnData& data : enemySpawnData) {
    for (const EnemyTypeData& type : data.enemyTypeData) {
      for (int k = 0; k < type.count; ++k) {
        if (enemySpawnPos.empty()) {
          sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                                     "': more enemies than enemySpawnPos; the rest are skipped"));
          return;
        }
        int index = sky::Random::Range(0, static_cast<int>(enemySpawnPos.size()));
        if (boss) index = 0;  // the boss stands on the first listed point
        sky::Transform* at = enemySpawnPos[index].get();
        enemySpawnPos.erase(enemySpawnPos.begin() + index);
        if (!at) continue;
        sky::GameObject* made = Spawn(type.enemyPrefab, at->position(), FacingBack());
        if (!made) continue;
        made->name = sky::Str("Enemy", k);
        if (pisa) {
          if (auto* controller = made->GetComponent<EnemyController>()) {
            controller->ChangeTriggerState(true);
          }
        }
        if (boss) enemy = &made->transform();
      }
    }
  }
}

void PlatformSpawner::SpawnItems() {
  const PlatformType kind = platform ? platform->platformType : PlatformType::Normal;
  for (const ItemSpawnData& data : itemSpawnData) {
    for (const ItemTypeData& type : data.itemTypeData) {
      for (int k = 0; k < type.count; ++k) {
        if (itemSpawnPos.empty()) {
          sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                                     "': more items than itemSpawnPos; the rest are skipped"));
          return;
        }
        // Hooks take the item positions in list order: that order is the swing route.
        const int index = kind == PlatformType::Hook
                              ? 0
                              : sky::Random::Range(0, static_cast<int>(itemSpawnPos.size()));
        sky::Transform* at = itemSpawnPos[index].get();
        itemSpawnPos.erase(itemSpawnPos.begin() + index);
        if (!at) continue;
        const glm::vec3 localAt = at->localPosition();
        sky::GameObject* made = Spawn(type.itemPrefab, at->position(), FacingBack());
        if (!made) continue;
        if (kind == PlatformType::Hook) LinkHook(*made, localAt.x > 0.0f, k, type.count);
        if (kind == PlatformType::HostageHanging) LinkHangingRig(*made);
      }
    }
  }
}

// Example with hook types of counts 2 and 1, spawning A0, A1, B0: the platform leads to A0 and A0
// to A1. A1, last of its type, is pointed at the next platform, then redirected to B0 when that
// spawns, and B0 ends at the next platform.
void PlatformSpawner::LinkHook(sky::GameObject& made, bool positiveSide, int k, int count) {
  // The swing route runs through the hooks in spawn order across all hook types, the order in
  // which the platform hands them control: the platform leads to the first, each hook to the one
  // after it.
  const bool first = spawnedItems.empty();
  // Must be read before the new item is appended, or back() would be the new item and the hook
  // would link to itself.
  const sky::Transform* before = first ? nullptr : spawnedItems.back().get();
  const Hook* previous = before ? before->gameObject().GetComponent<Hook>() : nullptr;
  // Listed before the Hook test, so an item without one still takes an index. Platform then gets a
  // null hook for it, and the following hook has no previous link to join.
  spawnedItems.emplace_back(&made.transform());
  Hook* hook = made.GetComponent<Hook>();
  if (!hook) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name, "': item '", made.name,
                               "' on a hook platform has no Hook"));
    return;
  }
  hook->ChangeRotation(positiveSide);
  sky::OffMeshLink* own = LinkOf(hook);
  // Only the first hook joins the camera group here; Platform::ChangeLookTarget swaps the later
  // ones in as the player advances.
  if (first) {
    if (hook->lookTarget) platform->AddMemberToGroup(hook->lookTarget.get(), 1);
    sky::OffMeshLink* platformLink = LinkOf(*platform);
    if (platformLink && own) platformLink->endTransform = &own->transform();
  } else {
    sky::OffMeshLink* previousLink = LinkOf(previous);
    if (previousLink && own) previousLink->endTransform = &own->transform();
  }
  // The last hook of a type leads on to the next platform (a later hook takes the link over); a
  // lone hook too, or the player would be left hanging in the air after its one swing.
  if (k + 1 != count || !own) return;
  Platform* next = platform->nextPlatform.get();
  if (!next) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                               "': a hook platform needs a next platform to lead on to"));
    return;
  }
  own->endTransform = EntryOf(*next);
}

// Builds a two-step route: platform to the rig's hook, then hook to the next platform. Every rig
// rewrites the platform's single link, so with several the last one spawned is where it leads.
void PlatformSpawner::LinkHangingRig(sky::GameObject& made) {
  const HangingTurbo* rig = made.GetComponent<HangingTurbo>();
  const Hook* hook = (rig && rig->hook) ? rig->hook->GetComponent<Hook>() : nullptr;
  sky::OffMeshLink* hookLink = LinkOf(hook);
  if (!hookLink) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name, "': item '", made.name,
                               "' is no hanging rig with a hook and an off-mesh link"));
    return;
  }
  if (sky::OffMeshLink* platformLink = LinkOf(*platform)) {
    platformLink->endTransform = &hookLink->transform();
  }
  if (Platform* next = platform->nextPlatform.get()) hookLink->endTransform = EntryOf(*next);
}

void PlatformSpawner::SpawnPlayerItems() {
  for (int slot : kPlayerItemSlots) {
    // The slots index the full authored list, which is still intact because Start does not call
    // SpawnItems on a boss platform. At least six positions are needed to fill both.
    if (slot >= static_cast<int>(itemSpawnPos.size()) || !itemSpawnPos[slot]) {
      sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                                 "': a boss platform needs item position ", slot));
      continue;
    }
    SpawnPlayerItem(itemSpawnPos[slot]->position(), 0.0f);
  }
}

void PlatformSpawner::SpawnHostage() {
  if (hostageSpawnPos.empty()) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                               "': a hostage platform without hostageSpawnPos"));
    return;
  }
  const int index = sky::Random::Range(0, static_cast<int>(hostageSpawnPos.size()));
  if (sky::Transform* at = hostageSpawnPos[index].get()) {
    Spawn(hostage, at->position(), FacingBack());
  }
}

void PlatformSpawner::BossItemCycle(float wait) {
  StartSequence(BossItemCycleSequence(wait));
}

sky::Sequence PlatformSpawner::BossItemCycleSequence(float wait) {
  co_await sky::Wait(wait);
  SpawnMinion();
  co_await sky::Wait(kItemAfterMinion);
  if (!enemy) co_return;  // a cycle after the boss's death still sent its minion
  if (itemSpawnData.empty() || itemSpawnPos.empty()) co_return;
  const int entry = sky::Random::Range(0, static_cast<int>(itemSpawnData.size()));
  const int slot = sky::Random::Range(0, static_cast<int>(itemSpawnPos.size()) / 2);
  const auto& types = itemSpawnData[entry].itemTypeData;
  sky::Transform* at = itemSpawnPos[slot].get();
  if (types.empty() || !at) co_return;
  sky::GameObject* item = Spawn(types[0].itemPrefab, at->position(), kNoRotation);
  if (!item) co_return;
  SpawnEffect(item->transform().position() + kItemParticleLift);
  BossController* boss = enemy->gameObject().GetComponent<BossController>();
  if (!boss) co_return;
  // The first cycle hands the boss this spawner, whatever wait the platform starts with: a boss
  // without it could never ask for its next item.
  if (!boss->platformSpawner) boss->SetPlatform(this);
  boss->SetMoveTarget(&item->transform());
}

void PlatformSpawner::SpawnMinion() {
  StartSequence(SpawnMinionSequence());
}

sky::Sequence PlatformSpawner::SpawnMinionSequence() {
  co_await sky::Wait(0.0f);
  if (enemySpawnData.size() < 2 || enemySpawnData[1].enemyTypeData.empty() ||
      enemySpawnPos.empty()) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name,
                               "': no minion type in enemySpawnDatas[1] or no enemySpawnPos left"));
    co_return;
  }
  const auto& types = enemySpawnData[1].enemyTypeData;
  const int type = sky::Random::Range(0, static_cast<int>(types.size()));
  const int slot = sky::Random::Range(0, static_cast<int>(enemySpawnPos.size()));
  sky::Transform* at = enemySpawnPos[slot].get();
  if (!at) co_return;
  sky::GameObject* minion = Spawn(types[type].enemyPrefab, at->position(), FacingBack());
  if (!minion) co_return;
  if (auto* controller = minion->GetComponentInChildren<RagdollController>())
    controller->health = 1;
  // A minion appears in the middle of the fight: it runs once the player could have seen it.
  if (auto* movement = minion->GetComponentInChildren<RagdollMovement>()) {
    movement->Attack(kFirstSightSeconds);
  }
  SpawnEffect(minion->transform().position() + kMinionParticleLift);
}

// Parents the new object to this platform's object, with position and rotation as given. A missing
// prefab, root or scene logs a warning and returns null, so callers must test the result before
// using it.
sky::GameObject* PlatformSpawner::Spawn(const sky::AssetRef<sky::Prefab>& prefab,
                                        const glm::vec3& position, const glm::quat& rotation) {
  const sky::Prefab* p = prefab.get();
  sky::Scene* scene = gameObject().scene();
  if (!p || !p->root() || !scene) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name, "': template '", prefab.name,
                               "' not found; nothing spawned"));
    return nullptr;
  }
  return scene->Instantiate(*p, position, rotation, &transform());
}

void PlatformSpawner::SpawnEffect(const glm::vec3& position) {
  const sky::Prefab* p = spawnParticle.get();
  sky::Scene* scene = gameObject().scene();
  if (!p || !p->root() || !scene) return;  // the effect is optional
  scene->Instantiate(*p, position, kNoRotation);
}

// Without a Platform nothing is spawned, and the null platform keeps Update idle too.
void PlatformSpawner::Start() {
  platform = GetComponent<Platform>();
  if (!platform) {
    sky::Log::Warning(sky::Str("PlatformSpawner '", gameObject().name, "': no Platform beside it"));
    return;
  }
  SpawnEnemies();
  if (platform->platformType == PlatformType::Boss) {
    SpawnPlayerItems();
  } else {
    SpawnItems();
  }
  if (platform->platformType == PlatformType::Hostage) SpawnHostage();
}

void PlatformSpawner::Update() {
  if (spawnItem || !platform || platform->platformType != PlatformType::Boss) return;
  if (!GameContext::Of(*this).InPlay()) return;
  // The fight starts when the player stands on the boss platform: items thrown from here at a
  // player still on the way (or on an earlier platform) would end the level unseen.
  const Player* p = GameContext::Of(*this).player();
  if (!p || p->currentPlatform.get() != platform.get() || p->Moving()) return;
  spawnItem = true;
  // The first fetch waits until the player has had a look at the arena.
  BossItemCycle(fightStarted_ ? waitTime : std::max(waitTime, kThreatStartSeconds));
  fightStarted_ = true;
}

}  // namespace game
