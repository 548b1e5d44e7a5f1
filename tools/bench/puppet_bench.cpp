// Cost of a platform of puppets: one frame of the scene at the fixed step (puppet muscles, the
// physics step, pose write-back) plus the eight landing ray casts the game makes per step.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"

namespace {

using namespace sky;

constexpr int kPuppets = 8;
constexpr double kStep = 0.02;

struct Platform {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::vector<Puppet*> puppets;

  Platform() {
    RegisterPuppetComponents();
    PhysicsSystem::Of(*scene);
    GameObject* ground = scene->CreateGameObject("Platform");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<Collider>()->size = {20, 1, 20};
    for (int i = 0; i < kPuppets; ++i) {
      GameObject* go = scene->CreateGameObject("Enemy");
      go->transform().SetPosition({(i % 4) * 2.5f - 4.0f, 0.0f, (i / 4) * 3.0f - 1.5f});
      puppets.push_back(go->AddComponent<Puppet>());
    }
    scene->Frame(kStep);
  }

  void KnockAll() {
    for (Puppet* p : puppets) {
      p->Knock({Random::Range(-3.0f, 3.0f), Random::Range(2.0f, 5.0f), Random::Range(-3.0f, 3.0f)});
    }
  }

  int CastLandingRays() {
    int hits = 0;
    for (Puppet* p : puppets) {
      RaycastHit hit;
      hits += Physics::Raycast(p->spine()->transform().position(), {0, -1, 0}, &hit, 1.8f) ? 1 : 0;
    }
    return hits;
  }
};

void BM_PlatformStepTumbling(benchmark::State& state) {
  Random::InitState(3);
  Platform platform;
  int bodies = 0;
  for (Puppet* p : platform.puppets) bodies += static_cast<int>(p->bodies().size());
  int step = 0;
  for (auto _ : state) {
    // Knocked again before they can come to rest, so every step is a tumbling one.
    if (step++ % 25 == 0) {
      state.PauseTiming();
      platform.KnockAll();
      state.ResumeTiming();
    }
    platform.scene->Frame(kStep);
    benchmark::DoNotOptimize(platform.CastLandingRays());
  }
  state.counters["bodies"] = bodies;
  state.counters["joints"] = bodies - kPuppets;
}
BENCHMARK(BM_PlatformStepTumbling)->Unit(benchmark::kMicrosecond);

void BM_PlatformStepStanding(benchmark::State& state) {
  Platform platform;
  for (auto _ : state) {
    platform.scene->Frame(kStep);
    benchmark::DoNotOptimize(platform.CastLandingRays());
  }
}
BENCHMARK(BM_PlatformStepStanding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
