#pragma once
// The headless runner: no window, no GL, a fixed 1/60 s step, for tests, CI and the bot.

#include "Options.h"
#include "engine/scene/Scene.h"

namespace sky::app {

class AdOverlay;
class RunRecording;
struct Replay;

// Runs frames until --frames is reached or the scene asks to quit; prints what it ran (and,
// with --draw-stats, a line with the busiest frame's draw calls before that). `recording`
// (optional) sees every frame; `replay` (optional) feeds every frame's touches and step and ends
// the run with its last frame.
int RunHeadless(Scene& scene, const AdOverlay& ads, const Options& options,
                RunRecording* recording = nullptr, const Replay* replay = nullptr);

}  // namespace sky::app
