#include "Headless.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "FrameDraws.h"
#include "Recording.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/memory/AllocationCounter.h"
#include "engine/storage/DataFolder.h"
#include "game/bot/RunRecorder.h"
#include "game/core/GameContext.h"

namespace sky::app {
namespace {

// A run that did not do what it was asked says so in its exit code, with the reason logged:
// attempts that never started or were cut off by the frame budget, or progress that was not
// saved.
int ExitCode(Scene& scene, const Options& options, int frames) {
  int code = 0;
  if (const game::RunRecorder* run = scene.GetSystem<game::RunRecorder>()) {
    if (run->stalled()) code = 1;  // logged by the recorder
    // A --frames budget given with --levels is the caller's own cut.
    if (!run->stalled() && options.frames < 0 && run->finished() < options.levels) {
      Log::Error(Str("the run stopped after ", frames, " frames with ", run->finished(), " of ",
                     options.levels, " attempts done"));
      code = 1;
    }
  }
  if (const int failed = DataFolder::WriteFailures(); failed > 0) {
    Log::Error(Str("progress was not saved: ", failed, " write(s) to the data folder failed"));
    code = 1;
  }
  return code;
}

}  // namespace

int RunHeadless(Scene& scene, const AdOverlay& ads, const Options& options, RunRecording* recording,
                const Replay* replay) {
  constexpr double kStep = 1.0 / 60.0;
  // Without --frames a headless run stops on its own after ten minutes of game time, so that a
  // scene that never quits cannot hang CI.
  // An attempt run is bounded by its attempts (each times out by itself), so its ceiling is wider.
  // A touch storm comes first and takes at most a frame per touch.
  // Worked out in 64 bits: the flags' ranges keep it below an int, but only just.
  const std::int64_t fallback =
      (options.levels > 0 ? std::int64_t{60 * 60 * 4} * options.levels : 60 * 60 * 10) +
      options.touchStorm;
  const int limit = options.frames >= 0
                        ? options.frames
                        : static_cast<int>(std::min<std::int64_t>(fallback, INT_MAX));
  int frames = 0;
  // Heap allocations of the frame loop (start-up excluded), and of the frames of play.
  std::uint64_t allocations = 0;
  std::uint64_t playAllocations = 0;
  int playFrames = 0;
  int allocatingPlayFrames = 0;
  // --draw-stats: every frame is drawn with no device, outside the allocation count.
  std::unique_ptr<FrameDraws> drawer;
  if (options.drawStats) drawer = std::make_unique<FrameDraws>(scene, ads, UiDeviceKind::None);
  std::optional<ReplayFeeder> feeder;
  if (replay) feeder.emplace(*replay);
  while (frames < limit && !scene.quitRequested()) {
    if (feeder && feeder->Done(frames)) break;
    const bool inPlay = game::GameContext::Of(scene).InPlay();
    const std::uint64_t before = ThreadAllocations();
    const double step = feeder ? feeder->Feed(frames) : kStep;
    if (recording) recording->BeginFrame(step, {Screen::width(), Screen::height()});
    scene.Frame(step);
    const std::uint64_t made = ThreadAllocations() - before;
    allocations += made;
    if (inPlay && game::GameContext::Of(scene).InPlay()) {
      ++playFrames;
      playAllocations += made;
      if (made > 0) ++allocatingPlayFrames;
    }
    if (drawer) drawer->Draw({Screen::width(), Screen::height()});
    ++frames;
  }
  if (drawer) std::printf("{\"busiestDrawCalls\":%d}\n", drawer->busiest());
  const int code = ExitCode(scene, options, frames);
  // An attempt run prints its own lines (one per attempt) and nothing else on standard output.
  if (options.levels > 0) return code;
  const auto per = [](std::uint64_t n, int of) { return of > 0 ? double(n) / of : 0.0; };
  std::printf(
      "{\"ran\":\"%s\",\"frames\":%d,\"gameTime\":%.3f,\"objects\":%zu,\"quit\":%s,"
      "\"allocsPerFrame\":%.2f,\"playFrames\":%d,\"allocsPerPlayFrame\":%.2f,"
      "\"allocatingPlayFrames\":%d}\n",
      scene.sceneName().c_str(), frames, scene.clock().time(), scene.objectCount(),
      scene.quitRequested() ? "true" : "false", per(allocations, frames), playFrames,
      per(playAllocations, playFrames), allocatingPlayFrames);
  return code;
}

}  // namespace sky::app
