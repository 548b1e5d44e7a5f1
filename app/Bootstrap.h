#pragma once
// Brings the engine up in a fixed order, shared by the window app, the headless runner and the
// asset validator: register component types and asset loaders, open the data folder and the
// preferences, load the assets, make the scene and its systems.

#include <memory>
#include <string>

#include "Options.h"
#include "engine/scene/Scene.h"

namespace sky::app {

// Registers every component type and asset kind of the engine (and, once it exists, the game).
void RegisterTypes();

// Everything before the first frame. `gpu` says whether a GL context is current (a window is
// open); without one the renderer runs with no device. Returns null (after logging why) if the
// game cannot run.
std::unique_ptr<Scene> StartEngine(const Options& options, bool gpu);

// Everything after the last frame: the preferences are written once more, then closed.
void StopEngine(std::unique_ptr<Scene> scene);

}  // namespace sky::app
