#pragma once
// The headless runner: no window, no GL, a fixed 1/60 s step, for tests, CI and the bot.

#include "Options.h"
#include "engine/scene/Scene.h"

namespace sky::app {

class AdOverlay;

// Runs frames until --frames is reached or the scene asks to quit; prints what it ran (and,
// with --draw-stats, a line with the busiest frame's draw calls before that).
int RunHeadless(Scene& scene, const AdOverlay& ads, const Options& options);

}  // namespace sky::app
