// Cost of a frame of the boss fight on the shipped boss platform, played by the built-in bot:
// the boss fetching and throwing, two items in flight and minions running at the player.
// Headless: the simulation, the bot and the frame's bookkeeping, no GL. The boss is made
// unbeatable and the fight is kept busy between the timed frames (items sent at the boss, minions
// and player items topped up), so every counted frame has the whole cast on stage.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "BenchGame.h"
#include "Bootstrap.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/boss/BossController.h"
#include "game/boss/BossItem.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/PlatformSpawner.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kItemsInFlight = 2;
constexpr int kMinions = 2;
constexpr int kUnbeatable = 1000000;

using Clock = std::chrono::steady_clock;

sky::Scene& Game() {
  static std::unique_ptr<sky::Scene> scene =
      bench::StartGame("skytether-boss-bench", "boss_level_01");
  return *scene;
}

struct Fight {
  game::BossController* boss = nullptr;
  game::PlatformSpawner* spawner = nullptr;
  int inFlight = 0;
  int minions = 0;
};

Fight Look(sky::Scene& scene) {
  Fight f;
  f.boss = scene.FindObjectOfType<game::BossController>();
  if (!f.boss) return f;
  f.spawner = f.boss->gameObject().GetComponentInParent<game::PlatformSpawner>();
  for (const game::BossItem* item : scene.FindObjectsOfType<game::BossItem>())
    f.inFlight += item->moveToTarget;
  for (const game::RagdollController* r : scene.FindObjectsOfType<game::RagdollController>()) {
    f.minions += r->ragdollState == game::RagdollState::Alive;
  }
  return f;
}

// Between timed frames: the boss cannot die, two items fly, minions keep coming.
void KeepBusy(sky::Scene& scene, Fight& f) {
  if (!f.boss || !f.spawner) return;
  f.boss->health = kUnbeatable;
  for (game::BossItem* item : scene.FindObjectsOfType<game::BossItem>()) {
    if (f.inFlight >= kItemsInFlight) break;
    if (item->moveToTarget || !item->Controllable || !item->hitTarget) continue;
    item->Throw(false);
    item->Damageable = true;
    ++f.inFlight;
  }
  if (f.minions < kMinions) f.spawner->SpawnMinion();
}

bool LevelOver() {
  const game::GameManager* gm = game::GameContext::Of(*sky::Scene::Current()).registeredGame();
  return gm && (gm->gameState == game::GameState::Completed ||
                gm->gameState == game::GameState::GameOver);
}

// Loads the boss level and lets the bot start it and walk onto the boss platform.
void StartFight(sky::Scene& scene) {
  scene.LoadScene("Game");
  for (int i = 0; i < 60 * 12 && !Look(scene).spawner; ++i) scene.Frame(kFrame);
  for (int i = 0; i < 60 * 4; ++i) scene.Frame(kFrame);  // the first item and minion are out
}

void BM_BossPlatformFrameMidFight(benchmark::State& state) {
  sky::Scene& scene = Game();
  StartFight(scene);
  double worst = 0.0, busyTotal = 0.0;
  int busyFrames = 0, restarts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (LevelOver()) {
      ++restarts;
      StartFight(scene);
    }
    Fight fight = Look(scene);
    KeepBusy(scene, fight);
    const bool busy = fight.boss && fight.inFlight >= kItemsInFlight && fight.minions >= 1;
    state.ResumeTiming();
    const auto start = Clock::now();
    scene.Frame(kFrame);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (!busy) continue;
    worst = std::max(worst, seconds);
    busyTotal += seconds;
    ++busyFrames;
  }
  state.counters["busy_frames"] = busyFrames;
  state.counters["busy_mean_ms"] = busyFrames ? busyTotal / busyFrames * 1e3 : 0.0;
  state.counters["busy_worst_ms"] = worst * 1e3;
  state.counters["restarts"] = restarts;
}
BENCHMARK(BM_BossPlatformFrameMidFight)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
