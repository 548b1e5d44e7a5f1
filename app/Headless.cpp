#include "Headless.h"

#include <cstdint>
#include <cstdio>

#include "FrameDraws.h"
#include "engine/input/Input.h"
#include "engine/memory/AllocationCounter.h"
#include "game/core/GameManager.h"

namespace sky::app {

int RunHeadless(Scene& scene, const AdOverlay& ads, const Options& options) {
  constexpr double kStep = 1.0 / 60.0;
  // Without --frames a headless run stops on its own after ten minutes of game time, so that a
  // scene that never quits cannot hang CI.
  // An attempt run is bounded by its attempts (each times out by itself), so its ceiling is wider.
  // A touch storm comes first and takes at most a frame per touch.
  const int fallback =
      (options.levels > 0 ? 60 * 60 * 4 * options.levels : 60 * 60 * 10) + options.touchStorm;
  const int limit = options.frames >= 0 ? options.frames : fallback;
  int frames = 0;
  // Heap allocations of the frame loop (start-up excluded), and of the frames of play.
  std::uint64_t allocations = 0;
  std::uint64_t playAllocations = 0;
  int playFrames = 0;
  int allocatingPlayFrames = 0;
  // --draw-stats: every frame is drawn with no device, outside the allocation count.
  std::unique_ptr<FrameDraws> drawer;
  if (options.drawStats) drawer = std::make_unique<FrameDraws>(scene, ads, UiDeviceKind::None);
  while (frames < limit && !scene.quitRequested()) {
    const bool inPlay = game::GameManager::InPlay();
    const std::uint64_t before = ThreadAllocations();
    scene.Frame(kStep);
    const std::uint64_t made = ThreadAllocations() - before;
    allocations += made;
    if (inPlay && game::GameManager::InPlay()) {
      ++playFrames;
      playAllocations += made;
      if (made > 0) ++allocatingPlayFrames;
    }
    if (drawer) drawer->Draw({Screen::width(), Screen::height()});
    ++frames;
  }
  if (drawer) std::printf("{\"busiestDrawCalls\":%d}\n", drawer->busiest());
  // An attempt run prints its own lines (one per attempt) and nothing else on standard output.
  if (options.levels > 0) return 0;
  const auto per = [](std::uint64_t n, int of) { return of > 0 ? double(n) / of : 0.0; };
  std::printf(
      "{\"ran\":\"%s\",\"frames\":%d,\"gameTime\":%.3f,\"objects\":%zu,\"quit\":%s,"
      "\"allocsPerFrame\":%.2f,\"playFrames\":%d,\"allocsPerPlayFrame\":%.2f,"
      "\"allocatingPlayFrames\":%d}\n",
      scene.sceneName().c_str(), frames, scene.clock().time(), scene.objectCount(),
      scene.quitRequested() ? "true" : "false", per(allocations, frames), playFrames,
      per(playAllocations, playFrames), allocatingPlayFrames);
  return 0;
}

}  // namespace sky::app
