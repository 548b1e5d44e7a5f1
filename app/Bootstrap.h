#pragma once
// Brings the engine up in a fixed order, shared by the window app, the headless runner and the
// asset validator: register component types and asset loaders, open the data folder and the
// preferences, load the assets, make the scene and its systems.

#include <memory>
#include <string>

#include "Options.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"

namespace sky::app {

// Registers every component type and asset kind of the engine (and, once it exists, the game).
void RegisterTypes();

// The sound device the app's audio opens (PrepareDevice and the scene's audio agree on it).
AudioSetup AudioFor(const Options& options);

// The part of start-up that needs no GL context: component types, the data folder and the
// preferences, the assets and the checks on the start-up scene. It touches no SDL or GL state,
// so the window app runs it on a worker while the main thread opens the window. False (after
// logging why) if the game cannot run.
bool PrepareEngine(const Options& options);
// After PrepareEngine succeeded, still without SDL or GL: the services, the scene and the
// systems that step before drawing (platform, physics, navigation, animation, camera).
std::unique_ptr<Scene> MakeScene(const Options& options);
// PrepareEngine, then MakeScene: all that can run on a worker. Null (after logging why) if the
// game cannot run.
std::unique_ptr<Scene> PrepareScene(const Options& options);
// The rest before the first frame, on the thread that draws: the renderer, the bot and the
// attempt log, the start-up scene. `gpu` says whether a GL context is current (a window is
// open); without one the renderer runs with no device.
void StartScene(Scene& scene, const Options& options, bool gpu);
// PrepareScene, then StartScene. Returns null (after logging why) if the game cannot run.
std::unique_ptr<Scene> StartEngine(const Options& options, bool gpu);

// Everything after the last frame: the preferences are written once more, then closed.
void StopEngine(std::unique_ptr<Scene> scene);

}  // namespace sky::app
