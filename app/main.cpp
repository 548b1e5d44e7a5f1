// skytether: the game. With --headless it runs without a window (tests, CI, the bot).

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <random>

#include "AdOverlay.h"
#include "Bootstrap.h"
#include "DumpGuns.h"
#include "Headless.h"
#include "Options.h"
#include "Recording.h"
#include "WindowApp.h"
#ifdef __EMSCRIPTEN__
#include "web/WebMain.h"
#endif
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Window.h"
#include "engine/services/Services.h"
#include "engine/storage/DataFolder.h"

namespace {

// The run is recorded with --record, and always in the window, so that a crash leaves a
// recording a developer can replay; never while a recording is played back.
std::unique_ptr<sky::app::RunRecording> StartRecording(sky::Scene& scene,
                                                       const sky::app::Options& options) {
  if (!options.replay.empty() || (options.headless && options.record.empty())) return nullptr;
  const bool online =
      !options.offline && (options.online || sky::Services::Current().network->IsReachable());
  auto recording =
      std::make_unique<sky::app::RunRecording>(sky::app::HeaderFor(options, *options.seed, online));
  scene.input().SetObserver(recording.get());
  const std::string crashFile =
      options.record.empty()
          ? sky::DataFolder::Persistent()
                .FilePath(sky::Str("crash-", static_cast<long long>(std::time(nullptr)), ".skyrec"))
                .string()
          : options.record;
  recording->WriteOnCrash(crashFile);
  return recording;
}

}  // namespace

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
  std::optional<sky::app::Replay> replay;
  std::string scratch;  // the replay's own data folder, removed after the run
  if (!options->replay.empty()) {
    replay = sky::app::Replay::Load(options->replay, error);
    if (!replay) {
      std::fprintf(stderr, "skytether: %s\n", error.c_str());
      return 2;
    }
    if (!sky::app::PrepareReplay(*replay, *options, error, &scratch)) {
      sky::Log::Error(error);
      return 1;
    }
  }
  // Drawn here rather than at random inside the engine, so that a recording can name it.
  if (!options->seed) options->seed = std::random_device{}();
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
  // Before the first frame writes anything to the data folder: the recording keeps the files
  // the run starts from.
  std::unique_ptr<sky::app::RunRecording> recording = StartRecording(*scene, *options);
  sky::app::StartScene(*scene, *options, window != nullptr);
#ifdef __EMSCRIPTEN__
  if (window) {
    sky::app::RunInBrowser(std::move(scene), std::move(window), std::move(*options),
                           std::move(recording));
    return 0;  // the page's frame loop goes on
  }
#endif
  int code = 0;
  {
    sky::app::AdOverlay ads(*scene);
    code = window ? sky::app::RunWindow(*scene, *window, ads, *options, recording.get())
                  : sky::app::RunHeadless(*scene, ads, *options, recording.get(),
                                          replay ? &*replay : nullptr);
  }
  if (recording && !options->record.empty() && !recording->WriteTo(options->record)) code = 1;
  if (recording) scene->input().SetObserver(nullptr);
  sky::app::StopEngine(std::move(scene));  // before the window: GPU objects live in its context
  if (!scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  return code;
}
