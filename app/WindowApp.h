#pragma once
// The window app: real time (or a fixed 1/60 s step), mouse or finger as the touch, 60 fps pacing.

#include "AdOverlay.h"
#include "Options.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

namespace sky::app {

// Remembers when the process started, for the start-up time reported at the first frame.
void MarkProcessStart();

class RunRecording;

// Runs frames until the window closes, Escape is pressed, the scene quits or --frames is reached
// (then --screenshot is written). `recording` (optional) sees every frame's step and screen
// size. Returns the process exit code.
int RunWindow(Scene& scene, Window& window, const AdOverlay& ads, const Options& options,
              RunRecording* recording = nullptr);

}  // namespace sky::app
