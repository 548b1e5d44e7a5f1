// skytether: the game. With --headless it runs without a window (tests, CI, the bot).

#include <cstdio>
#include <functional>
#include <future>

#include "AdOverlay.h"
#include "Bootstrap.h"
#include "DumpGuns.h"
#include "Headless.h"
#include "Options.h"
#include "WindowApp.h"
#ifdef __EMSCRIPTEN__
#include "web/WebMain.h"
#endif
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Window.h"

int main(int argc, char** argv) {
  sky::app::MarkProcessStart();
  std::string error;
  std::optional<sky::app::Options> options = sky::app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "skytether: %s\n%s", error.c_str(), sky::app::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(sky::app::Usage(), stdout);
    return 0;
  }
  if (!options->dumpGuns.empty()) return sky::app::DumpGuns(options->dumpGuns, stdout, stderr);
  std::unique_ptr<sky::Window> window;
  // The window's context takes the longest to make; the parts of start-up that need no context
  // are made meanwhile on a worker. The sound device is readied on another, held until the first
  // frame is up (RunWindow lets it go): its library loads would hold up the GL driver.
  std::future<std::unique_ptr<sky::Scene>> prepared;
  if (!options->headless) {
    sky::WindowSetup setup;
    setup.vsync = !options->uncapped;
    setup.onWindowCreated = [&] {
      sky::Audio::PrepareDevice(sky::app::AudioFor(*options), /*held=*/true);
      prepared = std::async(std::launch::async, sky::app::PrepareScene, std::cref(*options));
    };
    window = sky::Window::Create(setup);
    if (!window) {
      if (prepared.valid()) prepared.wait();
      sky::Log::Error("no window could be opened; run with --headless to play without one");
      return 1;
    }
  }
  std::unique_ptr<sky::Scene> scene =
      prepared.valid() ? prepared.get() : sky::app::PrepareScene(*options);
  if (!scene) return 1;
  sky::app::StartScene(*scene, *options, window != nullptr);
#ifdef __EMSCRIPTEN__
  if (window) {
    sky::app::RunInBrowser(std::move(scene), std::move(window), std::move(*options));
    return 0;  // the page's frame loop goes on
  }
#endif
  int code = 0;
  {
    sky::app::AdOverlay ads(*scene);
    code = window ? sky::app::RunWindow(*scene, *window, ads, *options)
                  : sky::app::RunHeadless(*scene, ads, *options);
  }
  sky::app::StopEngine(std::move(scene));  // before the window: GPU objects live in its context
  return code;
}
