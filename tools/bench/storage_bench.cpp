// What the preferences store costs a frame: reads are map lookups, a clean Flush must be free,
// and a dirty frame pays one crash-safe write (temporary file, fsync, rename, folder fsync).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/TempFolder.h"  // tests/ is on the include path

namespace {

// The game's own key set, so lookups and the written file are the real size.
const char* const kKeys[] = {
    "Level", "Session",     "LevelIndex",          "LevelUp",  "Rate",
    "Coin",  "Sound",       "Vibration",           "GunIndex", "PercentIndex",
    "Key",   "Environment", "EnvironmentUnlocked", "SkinIndex"};

void Fill(sky::PreferencesStore& store) {
  int value = 1;
  for (const char* key : kKeys) store.SetInt(key, value++);
  store.SetString("KESTREL_REVENUE1", R"({"banner": 0.0012, "interstitial": 0.013})");
}

void BM_GetInt(benchmark::State& state) {
  sky::PreferencesStore store;
  Fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("PercentIndex", 1));
}
BENCHMARK(BM_GetInt);

void BM_FlushClean(benchmark::State& state) {
  sky::test::TempFolder tmp;
  sky::PreferencesStore store(tmp.Path());
  Fill(store);
  store.Save();
  for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FlushClean);

void BM_FlushAfterSet(benchmark::State& state) {
  sky::test::TempFolder tmp;
  sky::PreferencesStore store(tmp.Path());
  Fill(store);
  int coin = 0;
  for (auto _ : state) {
    store.SetInt("Coin", ++coin);
    benchmark::DoNotOptimize(store.Flush());
  }
}
BENCHMARK(BM_FlushAfterSet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
