#include "Headless.h"

#include <cstdio>

namespace sky::app {

int RunHeadless(Scene& scene, const Options& options) {
  constexpr double kStep = 1.0 / 60.0;
  // Without --frames a headless run stops on its own after ten minutes of game time, so that a
  // scene that never quits cannot hang CI.
  // An attempt run is bounded by its attempts (each times out by itself), so its ceiling is wider.
  // A touch storm comes first and takes at most a frame per touch.
  const int fallback =
      (options.levels > 0 ? 60 * 60 * 4 * options.levels : 60 * 60 * 10) + options.touchStorm;
  const int limit = options.frames >= 0 ? options.frames : fallback;
  int frames = 0;
  while (frames < limit && !scene.quitRequested()) {
    scene.Frame(kStep);
    ++frames;
  }
  // An attempt run prints its own lines (one per attempt) and nothing else on standard output.
  if (options.levels > 0) return 0;
  std::printf("{\"ran\":\"%s\",\"frames\":%d,\"gameTime\":%.3f,\"objects\":%zu,\"quit\":%s}\n",
              scene.sceneName().c_str(), frames, scene.clock().time(), scene.objectCount(),
              scene.quitRequested() ? "true" : "false");
  return 0;
}

}  // namespace sky::app
