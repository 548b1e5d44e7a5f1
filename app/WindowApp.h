#pragma once
// The window app: real time (or a fixed 1/60 s step), mouse or finger as the touch, 60 fps pacing.

#include <SDL.h>

#include "AdOverlay.h"
#include "FrameDraws.h"
#include "Options.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

namespace sky::app {

// Remembers when the process started, for the start-up time reported at the first frame.
void MarkProcessStart();

class RunRecording;

// The window game one frame at a time: the desktop loop calls Step until it says stop, the
// browser calls it once per animation frame. The scene, window, options and the recording
// (optional: it sees every frame's step and screen size) outlive it.
class WindowFrames {
 public:
  WindowFrames(Scene& scene, Window& window, const AdOverlay& ads, const Options& options,
               RunRecording* recording = nullptr);

  // Events, update, draw, present. False once the window closes, Escape is pressed, the scene
  // quits or --frames is reached (then --screenshot is written and nothing more is presented).
  bool Step();
  // After a pause (a hidden page): the next frame steps as if no time had passed meanwhile.
  void Resume() { last_ = SDL_GetPerformanceCounter(); }
  // Prints the run's summary line (frames, frames per second, draw calls).
  void Report() const;
  int exitCode() const { return code_; }

 private:
  Scene& scene_;
  Window& window_;
  const Options& options_;
  RunRecording* recording_ = nullptr;
  FrameDraws drawer_;
  Uint64 start_ = 0;
  Uint64 last_ = 0;
  int frames_ = 0;
  int code_ = 0;
};

// Runs frames until WindowFrames::Step says stop, paced to 60 fps. Returns the process exit code.
int RunWindow(Scene& scene, Window& window, const AdOverlay& ads, const Options& options,
              RunRecording* recording = nullptr);

}  // namespace sky::app
