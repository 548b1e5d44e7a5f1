// What the skin file costs: encoding and decoding eight skins in memory, and a level start's
// read plus an unlock's crash-safe write (temporary file, fsync, rename, folder fsync) on disk.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Nrbf.h"
#include "engine/storage/TempFolder.h"  // tests/ is on the include path
#include "game/progression/FileManager.h"

namespace {

using game::FileManager;

std::vector<FileManager::GunDataPtr> EightSkins() {
  std::vector<FileManager::GunDataPtr> skins;
  for (int i = 0; i < 8; ++i) {
    skins.push_back(std::make_shared<FileManager::GunData>(
        FileManager::GunData{i, "GunSkin" + std::to_string(i), i < 3}));
  }
  return skins;
}

void BM_EncodeEightSkins(benchmark::State& state) {
  const auto skins = EightSkins();
  for (auto _ : state) benchmark::DoNotOptimize(FileManager::EncodeSkins(skins, 8));
}
BENCHMARK(BM_EncodeEightSkins);

void BM_DecodeEightSkins(benchmark::State& state) {
  const std::string bytes = FileManager::EncodeSkins(EightSkins(), 8);
  for (auto _ : state) benchmark::DoNotOptimize(sky::nrbf::Read(bytes));
}
BENCHMARK(BM_DecodeEightSkins);

void BM_SaveAndLoadEightSkins(benchmark::State& state) {
  sky::test::TempFolder tmp;
  sky::DataFolder folder(tmp.Path());
  const auto skins = EightSkins();
  const std::string path = folder.FilePath("guns.data").string();
  for (auto _ : state) {
    folder.WriteFileAtomic("guns.data", FileManager::EncodeSkins(skins, 8));
    std::vector<FileManager::GunDataPtr> back;
    benchmark::DoNotOptimize(FileManager::ReadSkins(path, back));
  }
}
BENCHMARK(BM_SaveAndLoadEightSkins);

}  // namespace

BENCHMARK_MAIN();
