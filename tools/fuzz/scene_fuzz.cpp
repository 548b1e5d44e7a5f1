// The scene loader on any JSON text: built like a prefab, then copied into a scene under a
// sleeping holder (as a level is) and destroyed, so the copying of every field runs too.

#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::LoadShippedAssets();
  sky::AssetDatabase& db = sky::AssetDatabase::Instance();
  std::unique_ptr<sky::Prefab> prefab =
      db.BuildFromText("FuzzedScene", sky::fuzz::Bytes(data, size), "fuzzed-scene.json");
  db.ClearProblems();
  if (!prefab->root()) return 0;
  sky::Scene scene;
  sky::GameObject* holder = scene.CreateGameObject("Holder");
  holder->SetActive(false);
  scene.Instantiate(*prefab, &holder->transform());
  scene.Frame(1.0 / 60.0);
  return 0;
}
