#pragma once
// The browser's frame loop. A page cannot block in a loop of its own: the browser calls one
// frame per animation frame, and hidden pages get none. The game's state moves to the heap,
// owned by the loop, and main returns to the page.

#include <memory>

#include "Options.h"
#include "Recording.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

namespace sky::app {

// Starts the page's frame loop with a started scene, its window and the run's recording (null for
// none; the scene's input reports to it, so it goes with the scene); returns at once. When the
// game stops (--frames reached, the scene quits) the engine is stopped, the canvas keeps the last
// picture and the page's Module.skyFinished(exitCode) is called.
void RunInBrowser(std::unique_ptr<Scene> scene, std::unique_ptr<Window> window, Options options,
                  std::unique_ptr<RunRecording> recording);

}  // namespace sky::app
