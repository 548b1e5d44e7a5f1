#include "game/bot/BotEncounters.h"

#include <limits>

#include <glm/geometric.hpp>

#include "game/bonus/BonusController.h"
#include "game/boss/BossController.h"
#include "game/boss/BossItem.h"
#include "game/bot/GrabScan.h"
#include "game/enemies/Enemy.h"
#include "game/platforms/LevelEndChest.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"

namespace game::bot {
namespace {

constexpr float kReach = 24.0f;  // farther things are on another platform
constexpr glm::vec3 kBossAim{0.0f, 1.6f, 0.0f};
constexpr glm::vec3 kPrizeAim{0.0f, 0.6f, 0.0f};
constexpr glm::vec3 kChestAim{0.0f, 0.45f, 0.0f};

// `thing` when a touch at `aim` lands on it (or on one of its children).
template <class T>
std::optional<EncounterPick> Reach(T& thing, const glm::vec3& aim, const TouchProbe& probe,
                                   RopeWrapper* wrapper, EncounterAction action) {
  glm::vec2 point{0.0f};
  sky::GameObject* hit = probe(aim, &point);
  if (!hit || hit->GetComponentInParent<T>() != &thing) return std::nullopt;
  return EncounterPick{&thing.gameObject(), wrapper, point, action};
}

bool InReach(const Player& player, const glm::vec3& at) {
  return glm::length(at - player.transform().position()) < kReach;
}

// A free item lying on the boss platform that the rope may take: the player's own, or one the
// boss threw that was caught and dropped.
bool Throwable(const BossItem& item, const BossController& boss) {
  if (!item.Controllable || item.moveToTarget || item.Damageable) return false;
  return !(boss.Holding() && boss.target.get() == &item.transform());
}

}  // namespace

EncounterScans::EncounterScans() {
  // Room for a boss level's items and a bonus level's prizes, so that the first scan in play fits.
  constexpr size_t kScan = 32;
  grabs.reserve(bot::kGrabRoom);
  items.reserve(kScan);
  bosses.reserve(kScan);
  prizes.reserve(kScan);
  chests.reserve(kScan);
}

std::optional<EncounterPick> PickIncoming(sky::Scene& scene, const TouchProbe& probe,
                                          EncounterScans& scans, bool* threat) {
  *threat = false;
  ScanGrabs(scene, scans.grabs, scans.items);
  for (BossItem* item : scans.items) {
    if (!item->HasThrown || !item->moveToTarget || item->Damageable) continue;
    *threat = true;
    if (auto pick = Reach(*item, item->transform().position(), probe, item->ropeWrapper.get(),
                          EncounterAction::Tap)) {
      return pick;
    }
  }
  return std::nullopt;
}

std::optional<EncounterPick> PickEncounter(sky::Scene& scene, const Player& player,
                                           const TouchProbe& probe, EncounterMemory& memory,
                                           EncounterScans& scans) {
  BossController* boss = nullptr;
  ScanGrabs(scene, scans.grabs, scans.bosses);
  for (BossController* b : scans.bosses) {
    if (b->health > 0 && InReach(player, b->transform().position())) boss = b;
  }
  if (boss) {
    // Nearest to the player first: a throw from close by has the clearest way to the boss.
    std::optional<EncounterPick> best;
    float bestDistance = std::numeric_limits<float>::max();
    ScanGrabs(scene, scans.grabs, scans.items);
    for (BossItem* item : scans.items) {
      if (!Throwable(*item, *boss)) continue;
      const glm::vec3 at = item->transform().position();
      const float d = glm::length(at - player.transform().position());
      if (d >= bestDistance || d >= kReach) continue;
      if (auto pick = Reach(*item, at, probe, item->ropeWrapper.get(), EncounterAction::Tap)) {
        best = pick;
        bestDistance = d;
      }
    }
    if (best) return best;
    // Nothing to throw: a wrap keeps the boss from its next item for a while.
    const bool free = !boss->Wrapped() && !boss->Holding() && !boss->Hurt();
    const bool fetching = boss->Walking() && boss->target;
    RopeWrapper* band = boss->enemy ? boss->enemy->ropeWrapper.get() : nullptr;
    if (!free || !fetching || !band || memory.wrappedFor.get() == boss->target.get()) {
      return std::nullopt;
    }
    const glm::vec3 aim = boss->transform().position() + kBossAim * boss->transform().lossyScale();
    auto pick = Reach(*boss, aim, probe, band, EncounterAction::Wrap);
    if (pick) memory.wrappedFor = boss->target;
    return pick;
  }
  ScanGrabs(scene, scans.grabs, scans.prizes);
  for (BonusController* prize : scans.prizes) {
    if (prize->Opening() || !InReach(player, prize->transform().position())) continue;
    if (auto pick = Reach(*prize, prize->transform().position() + kPrizeAim, probe,
                          prize->ropeWrapper.get(), EncounterAction::Wrap)) {
      return pick;
    }
  }
  ScanGrabs(scene, scans.grabs, scans.chests);
  for (LevelEndChest* chest : scans.chests) {
    if (!chest->canControl || chest->Used()) continue;
    if (auto pick = Reach(*chest, chest->transform().position() + kChestAim, probe,
                          chest->ropeWrapper.get(), EncounterAction::Wrap)) {
      return pick;
    }
  }
  return std::nullopt;
}

}  // namespace game::bot
