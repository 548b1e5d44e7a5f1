// What a Random level costs before its first frame: drawing the chain, instantiating its
// platforms (hooks, poles and hanging rig included) and rebuilding the nav mesh over it, on the
// shipped templates. One fresh scene per iteration; only the level's start-up step is timed.

#include <benchmark/benchmark.h>

#include "Bootstrap.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "game/core/Level.h"

namespace {

bool LoadAssets() {
  static const bool loaded = [] {
    sky::Log::SetMinLevel(sky::LogLevel::Error);
    sky::app::RegisterTypes();
    return sky::AssetDatabase::Instance().LoadAll(SKY_ASSETS_DIR);
  }();
  return loaded;
}

// Arg 0: the level number, which sets the platform count (14: four, 24: five, 34: six).
void BM_AssembleRandomLevel(benchmark::State& state) {
  if (!LoadAssets()) return state.SkipWithError("assets folder missing");
  const sky::Prefab* prefab = sky::AssetDatabase::Instance().FindPrefab("level_random_a");
  if (!prefab) return state.SkipWithError("no level_random_a template");
  sky::Preferences::SetInt("Level", static_cast<int>(state.range(0)));
  int seed = 1;
  size_t platforms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sky::Random::InitState(seed++);  // another chain every iteration
    auto scene = std::make_unique<sky::Scene>();
    game::Level* level = scene->Instantiate(*prefab)->GetComponent<game::Level>();
    state.ResumeTiming();
    level->Start();  // assembly and the nav-mesh build
    state.PauseTiming();
    platforms = level->platforms.size();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["platforms"] = static_cast<double>(platforms);
}
BENCHMARK(BM_AssembleRandomLevel)->Arg(14)->Arg(24)->Arg(34)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
