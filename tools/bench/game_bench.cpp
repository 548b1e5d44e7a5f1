// Cost of the game's heaviest moments on the shipped content: loading the longest level (scene
// load, level assembly with its nav mesh build, first frames) and the frames of that level played
// through by the built-in bot. Headless: the simulation, the bot and the frame's bookkeeping,
// no GL (drawing a busy platform is measured in render_bench).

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
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/enemies/RagdollController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The campaign's longest chain: six platforms, a swing, a hostage pole and a hanging rig. By name,
// since the campaign's order changes as levels are added.
constexpr const char* kLongestLevel = "level_21";
constexpr int kBusyEnemies = 4;  // frames with at least this many live ragdolls

using Clock = std::chrono::steady_clock;

// One engine for the whole run, started once as the game starts it, with the bot playing.
sky::Scene& Game() {
  static std::unique_ptr<sky::Scene> scene = bench::StartGame("skytether-game-bench");
  return *scene;
}

// Loads the game scene on the template the override names and runs the frames until the level is
// built.
void LoadLevel(sky::Scene& scene) {
  scene.LoadScene("Game");
  scene.Frame(kFrame);  // the load itself runs at the end of this frame
  scene.Frame(kFrame);  // creation and start steps: the level assembles its platforms
}

bool LevelOver() {
  const game::GameManager* gm = game::GameContext::Of(*sky::Scene::Current()).registeredGame();
  return gm && (gm->gameState == game::GameState::Completed ||
                gm->gameState == game::GameState::GameOver);
}

int LiveRagdolls(sky::Scene& scene) {
  int live = 0;
  for (const game::RagdollController* r : scene.FindObjectsOfType<game::RagdollController>()) {
    if (r->ragdollState == game::RagdollState::Alive) ++live;
  }
  return live;
}

// Scene load, assembly, nav-mesh build, spawns and the first frames of one template.
void BM_LoadLevelTemplate(benchmark::State& state, const char* name) {
  sky::Scene& scene = Game();
  game::LevelManager::SetTemplateOverride(name);
  for (auto _ : state) LoadLevel(scene);
  game::LevelManager::SetTemplateOverride("");
  state.counters["objects"] = static_cast<double>(scene.objectCount());
}
BENCHMARK_CAPTURE(BM_LoadLevelTemplate, longest_level_21, kLongestLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_LoadLevelTemplate, level_08, "level_08")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_LoadLevelTemplate, level_12, "level_12")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One iteration is one frame of play; a level that ends is loaded again untimed. Counters: the
// worst frame, the mean over the frames with the most enemies alive at once, and how many times
// the level ended (won or lost) within the run.
void BM_PlayFrameOfLongestLevel(benchmark::State& state) {
  sky::Scene& scene = Game();
  game::LevelManager::SetTemplateOverride(kLongestLevel);
  LoadLevel(scene);
  double worst = 0.0, busyTotal = 0.0;
  int busyFrames = 0, endings = 0;
  for (auto _ : state) {
    if (LevelOver()) {
      ++endings;
      state.PauseTiming();
      LoadLevel(scene);
      state.ResumeTiming();
    }
    const bool busy = LiveRagdolls(scene) >= kBusyEnemies;
    const auto start = Clock::now();
    scene.Frame(kFrame);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    if (busy) {
      busyTotal += seconds;
      ++busyFrames;
    }
  }
  game::LevelManager::SetTemplateOverride("");
  state.counters["levels_ended"] = endings;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["busy_frames"] = busyFrames;
  state.counters["busy_mean_ms"] = busyFrames ? busyTotal / busyFrames * 1e3 : 0.0;
}
BENCHMARK(BM_PlayFrameOfLongestLevel)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
