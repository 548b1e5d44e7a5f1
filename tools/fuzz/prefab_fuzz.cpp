// The prefab loader on any JSON text, with every game component registered and the shipped
// assets loaded, so that references resolve as in the game: problems are reported, never a crash.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::LoadShippedAssets();
  sky::AssetDatabase& db = sky::AssetDatabase::Instance();
  db.BuildFromText("Fuzzed", sky::fuzz::Bytes(data, size), "fuzzed.json");
  db.ClearProblems();
  return 0;
}
