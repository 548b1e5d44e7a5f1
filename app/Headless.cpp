#include "Headless.h"

#include <cstdio>

namespace sky::app {

int RunHeadless(Scene& scene, const Options& options) {
  constexpr double kStep = 1.0 / 60.0;
  // Without --frames a headless run stops on its own after ten minutes of game time, so that a
  // scene that never quits cannot hang CI.
  const int limit = options.frames >= 0 ? options.frames : 60 * 60 * 10;
  int frames = 0;
  while (frames < limit && !scene.quitRequested()) {
    scene.Frame(kStep);
    ++frames;
  }
  std::printf("{\"ran\":\"%s\",\"frames\":%d,\"gameTime\":%.3f,\"objects\":%zu,\"quit\":%s}\n",
              scene.sceneName().c_str(), frames, scene.clock().time(), scene.objectCount(),
              scene.quitRequested() ? "true" : "false");
  return 0;
}

}  // namespace sky::app
