// A level template on any JSON text, made as the level manager makes one: copied under a
// sleeping holder, woken in the game scene (platforms assembled, nav mesh built, enemies
// spawned), played for a few frames and destroyed. Problems are reported, never a crash.

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "Bootstrap.h"
#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

// The game scene, made once: every input's level joins it as a second level would.
sky::Scene& GameScene() {
  static sky::Scene* scene = [] {
    sky::app::Options options;
    options.headless = true;
    options.online = true;
    options.seed = 1;
    sky::Scene* made = sky::app::MakeScene(options).release();
    sky::app::StartScene(*made, options, false);
    for (int i = 0; i < 3; ++i) made->Frame(1.0 / 60.0);
    return made;
  }();
  return *scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::LoadShippedAssets();
  sky::Scene& scene = GameScene();
  sky::AssetDatabase& db = sky::AssetDatabase::Instance();
  std::unique_ptr<sky::Prefab> prefab =
      db.BuildFromText("FuzzedLevel", sky::fuzz::Bytes(data, size), "fuzzed-level.json");
  db.ClearProblems();
  sky::GameObject* holder = scene.CreateGameObject("Level Holder");
  holder->SetActive(false);
  sky::Ref<sky::GameObject> level = scene.Instantiate(
      *prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &holder->transform());
  if (level) level->transform().SetParent(nullptr, true);
  scene.Destroy(holder);
  for (int i = 0; i < 10; ++i) scene.Frame(1.0 / 60.0);
  if (level) scene.Destroy(level.get());
  scene.Frame(1.0 / 60.0);
  return 0;
}
