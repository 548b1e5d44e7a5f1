#pragma once
// The headless runner: no window, no GL, a fixed 1/60 s step, for tests, CI and the bot.

#include "Options.h"
#include "engine/scene/Scene.h"

namespace sky::app {

// Runs frames until --frames is reached or the scene asks to quit; prints what it ran.
int RunHeadless(Scene& scene, const Options& options);

}  // namespace sky::app
