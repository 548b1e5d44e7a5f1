// Cost of a frame of the leaning tower falling through its enemies, on the shipped tower level
// played by the built-in bot: the bot ropes and releases the tower, and every frame from the
// pull until the tower lies still is timed (trigger hits, deaths into ragdolls that stay, the
// simulation and the bot). Headless: no GL.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include <glm/geometric.hpp>

#include "BenchGame.h"
#include "Bootstrap.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/puzzles/Pisa.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxWaitFrames = 3000;  // the bot pulls the tower well within this
constexpr int kSettledFrames = 30;    // a pulled tower this long still has landed for good

using Clock = std::chrono::steady_clock;

sky::Scene& Game() {
  static std::unique_ptr<sky::Scene> scene = [] {
    std::unique_ptr<sky::Scene> started =
        bench::StartGame("skytether-tower-bench", "level_tower_square");
    started->LoadScene("Game");
    return started;
  }();
  return *scene;
}

game::Pisa* Tower(sky::Scene& scene) {
  const auto towers = scene.FindObjectsOfType<game::Pisa>();
  return towers.empty() ? nullptr : towers.front();
}

// Pulled and still moving: falling, sweeping through the enemies, or rolling after the landing.
bool Falling(game::Pisa* tower) {
  if (!tower || !tower->canDamage || !tower->rigidbody) return false;
  return glm::length(tower->rigidbody->velocity()) > 0.2f ||
         glm::length(tower->rigidbody->angularVelocity()) > 0.2f;
}

bool LevelOver() {
  const game::GameManager* gm = game::GameContext::Of(*sky::Scene::Current()).registeredGame();
  return gm && (gm->gameState == game::GameState::Completed ||
                gm->gameState == game::GameState::GameOver);
}

// Plays untimed until the tower is falling, reloading the level when it has ended.
bool UntilFalling(sky::Scene& scene) {
  int pulledFrames = 0;
  for (int i = 0; i < kMaxWaitFrames; ++i) {
    game::Pisa* tower = Tower(scene);
    if (Falling(tower)) return true;
    pulledFrames = tower && tower->canDamage ? pulledFrames + 1 : 0;
    // Over, or the tower already lies still with enemies left: the level starts again.
    if (LevelOver() || pulledFrames > kSettledFrames) {
      scene.LoadScene("Game");
      pulledFrames = 0;
    }
    scene.Frame(kFrame);
  }
  return false;
}

void BM_FrameOfTheTowerFallingThroughItsEnemies(benchmark::State& state) {
  sky::Scene& scene = Game();
  double worst = 0.0;
  int falls = 0;
  bool wasFalling = false;
  for (auto _ : state) {
    if (!Falling(Tower(scene))) {
      if (!UntilFalling(scene)) return state.SkipWithError("the bot never pulled the tower");
    }
    if (!wasFalling) ++falls;
    const auto start = Clock::now();
    scene.Frame(kFrame);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    wasFalling = Falling(Tower(scene));
  }
  state.counters["falls"] = falls;
  state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_FrameOfTheTowerFallingThroughItsEnemies)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
