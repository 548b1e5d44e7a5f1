// Nav-mesh build over a six-platform level, and one frame of eight agents chasing a moving target.

#include <benchmark/benchmark.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Scene.h"

namespace {

using namespace sky;

void AddBox(NavGeometry& g, const glm::vec3& centre, const glm::vec3& size) {
  g.AddBox(glm::translate(glm::mat4(1.0f), centre), size * 0.5f);
}

// ART.md's chain: 12 x 14 platform tops 22 apart along +z with small sideways steps, each with a
// rounded-off rim stand-in (a thinner lower box), three crates and a barrel-sized block.
NavGeometry SixPlatformLevel() {
  NavGeometry g;
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 top(std::sin(i * 1.7f) * 3.0f, 0.0f, i * 22.0f);
    AddBox(g, top - glm::vec3(0, 0.5f, 0), {12, 1, 14});
    AddBox(g, top - glm::vec3(0, 2.0f, 0), {9, 2, 11});
    AddBox(g, top + glm::vec3(-3, 0.6f, 2), {1.2f, 1.2f, 1.2f});
    AddBox(g, top + glm::vec3(2.5f, 0.6f, 4), {1.2f, 1.2f, 1.2f});
    AddBox(g, top + glm::vec3(0.5f, 0.75f, -2), {2.0f, 1.5f, 1.0f});
    AddBox(g, top + glm::vec3(4, 0.5f, -4), {0.8f, 1.0f, 0.8f});
  }
  return g;
}

// Arg 0: cell size in centimetres. Arg 1: 0 one heightfield over the whole chain, 1 island by
// island on one thread, 2 island by island on every core (the default).
void BM_BuildSixPlatformLevel(benchmark::State& state) {
  const NavGeometry level = SixPlatformLevel();
  NavMeshSettings settings;
  settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  settings.splitIslands = state.range(1) > 0;
  settings.buildThreads = state.range(1) == 1 ? 1 : 0;
  NavMesh mesh;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh.Build(level, settings, "bench"));
  }
  state.counters["polys"] = mesh.polygonCount();
  state.counters["islands"] = mesh.islandCount();
}
BENCHMARK(BM_BuildSixPlatformLevel)
    ->ArgsProduct({{20, 25, 30}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

class LevelSource : public Component, public NavMeshSource {
 public:
  void AppendNavGeometry(NavGeometry& out, bool) const override {
    const NavGeometry level = SixPlatformLevel();
    out.AddMesh(level.vertices(), level.indices(), glm::mat4(1.0f));
  }
};

// Eight enemies on the first platform re-aim at the moving player every frame, as the game does.
void BM_EightAgentsChaseFrame(benchmark::State& state) {
  Scene scene;
  NavigationSystem& nav = NavigationSystem::Of(scene);
  GameObject* level = scene.CreateGameObject("Level");
  level->AddComponent<LevelSource>();
  NavMeshSurface* surface = level->AddComponent<NavMeshSurface>();
  surface->Build();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    GameObject* go = scene.CreateGameObject("Enemy");
    go->transform().SetPosition({-4.0f + (i % 4) * 2.5f, 0.0f, 3.0f + (i / 4) * 2.5f});
    agents.push_back(go->AddComponent<NavMeshAgent>());
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    const glm::vec3 player(std::sin(t) * 4.0f, 0.0f, -4.0f + std::cos(t) * 1.5f);
    for (NavMeshAgent* a : agents) a->SetDestination(player);
    nav.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_EightAgentsChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
