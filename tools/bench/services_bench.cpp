// Per-call costs of the services the game asks often: the network check (once a second) and an
// analytics line (per paid ad impression).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/services/FileAnalytics.h"
#include "engine/services/NetworkReachability.h"

namespace {

void BM_NetworkReachable(benchmark::State& state) {
  // Built once before the loop, so the timing covers the check alone and not the construction.
  sky::DesktopReachability network;
  for (auto _ : state) benchmark::DoNotOptimize(network.IsReachable());
}
BENCHMARK(BM_NetworkReachable)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEvent(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "sky-bench-analytics";
  // The folder name is fixed, so a run that stopped early may have left files here; a missing
  // folder is no error for remove_all.
  std::filesystem::remove_all(folder);
  sky::FileAnalytics analytics(folder);
  for (auto _ : state) {
    // The parameter list is built anew in every iteration, so its cost is part of the measured
    // time.
    analytics.LogEvent("custom_ad_impression_KL", {{"ad_platform", "AppLovin"},
                                                   {"ad_source", "Desktop Test Network"},
                                                   {"ad_unit_name", "unit"},
                                                   {"ad_format", "INTER"},
                                                   {"value", 0.0012},
                                                   {"currency", "USD"}});
  }
  // Timing ends with the loop, so this removal is not counted.
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
