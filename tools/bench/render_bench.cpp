// Renderer costs per frame: the front end (submit, cull, sort, batch) of a busy platform on the
// null device, the same frame drawn by GLES on Mesa's software rasteriser at the phone size,
// and the per-frame rope rebuild.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>

#include "engine/render/BusyScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TubeMesh.h"
#include "engine/render/Window.h"

namespace {

void BusyFrameNoDevice(benchmark::State& state) {
  auto renderer = sky::Renderer::Create({.device = sky::RenderDevice::None});
  sky::test::BusyScene scene;
  sky::test::BuildBusyScene(*renderer, scene, {540, 960});
  for (auto _ : state) sky::test::DrawBusyScene(*renderer, scene);
  state.counters["drawCalls"] = renderer->Stats().drawCalls;
  state.counters["triangles"] = double(renderer->Stats().triangles);
}
BENCHMARK(BusyFrameNoDevice)->Unit(benchmark::kMicrosecond);

void BusyFrameGlesSoftware(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sky::WindowSetup setup;
  setup.hidden = true;
  setup.vsync = false;
  auto window = sky::Window::Create(setup);
  if (!window) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  auto renderer = sky::Renderer::Create();
  sky::test::BusyScene scene;
  sky::test::BuildBusyScene(*renderer, scene, window->DrawableSize());
  for (auto _ : state) {
    sky::test::DrawBusyScene(*renderer, scene);
    glFinish();  // count the rasterising, not just the queueing
  }
  state.counters["drawCalls"] = renderer->Stats().drawCalls;
  state.counters["triangles"] = double(renderer->Stats().triangles);
  renderer.reset();
}
BENCHMARK(BusyFrameGlesSoftware)->Unit(benchmark::kMillisecond);

void RopeRebuild(benchmark::State& state) {
  sky::TubeMesh tube;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.01f;
    tube.Rebuild({{0, 1, 0}, {0, 0, 1}, 10.0f, {std::sin(t), 1, 6}, {0, 0, 1}, 20.0f});
    benchmark::DoNotOptimize(tube.Mesh().vertices.data());
  }
}
BENCHMARK(RopeRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
