// Cost of the scene foundation's hot paths: spawning and removing a prefab (an enemy with its
// ragdoll parts), a frame of many updating components, and resuming many sequences per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/sequences/Sequence.h"

namespace sky {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A limb: a few fields and references to other parts of the prefab, remapped on every copy.
class Limb : public Component {
 public:
  float mass = 1.0f;
  glm::vec3 offset{0.0f};
  Ref<Transform> anchor;
  Ref<GameObject> body;
  static void Describe(FieldSet<Limb>& f) {
    f.Field("mass", &Limb::mass)
        .Field("offset", &Limb::offset)
        .Field("anchor", &Limb::anchor)
        .Field("body", &Limb::body);
  }
  void Update() override { benchmark::DoNotOptimize(this); }
};

class Empty : public Component {
 public:
  void Update() override {}
};

// A part that only reacts to events: no per-frame callbacks.
class Marker : public Component {
 public:
  int kind = 0;
  static void Describe(FieldSet<Marker>& f) { f.Field("kind", &Marker::kind); }
};

// 30 objects (a root, 5 limbs of 5 bones and 4 loose children) and 40 components.
std::unique_ptr<Prefab> MakeEnemy() {
  ComponentRegistry::Register<Limb>("BenchLimb");
  ComponentRegistry::Register<Marker>("BenchMarker");
  auto prefab = std::make_unique<Prefab>("enemy");
  GameObject* root = prefab->AddObject("enemy", nullptr);
  int components = 0;
  auto add = [&](GameObject* go, bool limb) {
    if (limb) {
      Limb* l = static_cast<Limb*>(go->AddComponent(TypeInfo<Limb>(), new Limb()));
      l->anchor = &root->transform();
      l->body = root;
    } else {
      go->AddComponent(TypeInfo<Marker>(), new Marker());
    }
    ++components;
  };
  add(root, true);
  add(root, false);
  for (int limb = 0; limb < 5; ++limb) {
    GameObject* parent = root;
    for (int bone = 0; bone < 5; ++bone) {
      GameObject* go = prefab->AddObject("bone" + std::to_string(bone), parent);
      add(go, true);
      parent = go;
    }
  }
  for (int i = 0; i < 4; ++i) add(prefab->AddObject("loose" + std::to_string(i), root), false);
  while (components < 40) add(root, components % 2 == 0);
  return prefab;
}

// Arg: updating components already in the scene (a level's worth), which every destroy sweep and
// every frame walks past.
void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
  std::unique_ptr<Prefab> prefab = MakeEnemy();
  Scene scene;
  for (int i = 0; i < state.range(0) / 10; ++i) {
    GameObject* go = scene.CreateGameObject("background");
    for (int c = 0; c < 10; ++c) go->AddComponent<Empty>();
  }
  const size_t background = scene.objectCount();
  scene.Frame(kFrame);
  for (auto _ : state) {
    GameObject* enemy = scene.Instantiate(*prefab);
    scene.Destroy(enemy);
    scene.Frame(kFrame);  // its Starts, one update, then the end-of-frame destroy
  }
  if (scene.objectCount() != background) state.SkipWithError("objects leaked");
  state.counters["objects"] = static_cast<double>(prefab->objectCount());
}
BENCHMARK(BM_InstantiateAndDestroyPrefab)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
  Scene scene;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count / 10; ++i) {
    GameObject* go = scene.CreateGameObject("object");
    for (int c = 0; c < 10; ++c) go->AddComponent<Empty>();
  }
  scene.Frame(kFrame);  // Starts
  for (auto _ : state) scene.Frame(kFrame);
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

class Looper : public Component {
 public:
  Sequence EveryFrame() {
    for (;;) co_await NextFrame();
  }
  Sequence ZeroWait() {
    for (;;) co_await Wait(0);
  }
};

void BM_FrameResumingSequences(benchmark::State& state) {
  Scene scene;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count / 10; ++i) {
    Looper* looper = scene.CreateGameObject("looper")->AddComponent<Looper>();
    for (int s = 0; s < 10; ++s)
      looper->StartSequence(s % 2 == 0 ? looper->EveryFrame() : looper->ZeroWait());
  }
  scene.Frame(kFrame);
  for (auto _ : state) scene.Frame(kFrame);
  state.counters["sequences"] = scene.sequencer().RunningCount();
}
BENCHMARK(BM_FrameResumingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
