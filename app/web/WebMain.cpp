#include "web/WebMain.h"

#include <emscripten.h>

#include "AdOverlay.h"
#include "Bootstrap.h"
#include "WindowApp.h"
#include "engine/storage/BrowserStorage.h"
#include "engine/storage/Preferences.h"

namespace sky::app {
namespace {

// Everything the loop needs, alive until the game stops. Declared in teardown order's reverse:
// the frames refer to the ads, which refer to the scene; the scene's input and the frames report
// to the recording.
struct BrowserGame {
  Options options;
  std::unique_ptr<Window> window;
  std::unique_ptr<RunRecording> recording;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<AdOverlay> ads;
  std::unique_ptr<WindowFrames> frames;
};

BrowserGame* g_game = nullptr;

EM_JS(void, AnnounceFinished, (int code), {
  if (Module.skyFinished) Module.skyFinished(code);
});

void Finish() {
  emscripten_cancel_main_loop();
  g_game->frames->Report();
  const int code = g_game->frames->exitCode();
  g_game->frames.reset();
  g_game->ads.reset();
  if (g_game->recording) g_game->scene->input().SetObserver(nullptr);
  StopEngine(std::move(g_game->scene));
  g_game->recording.reset();
  // The window stays: closing it would clear the canvas, which keeps the last picture.
  AnnounceFinished(code);
}

void Tick() {
  if (!g_game || !g_game->frames) return;
  if (!g_game->frames->Step()) Finish();
}

}  // namespace

void RunInBrowser(std::unique_ptr<Scene> scene, std::unique_ptr<Window> window, Options options,
                  std::unique_ptr<RunRecording> recording) {
  // Lives as long as the page.
  g_game = new BrowserGame{std::move(options), std::move(window), std::move(recording),
                           std::move(scene),   nullptr,           nullptr};
  g_game->ads = std::make_unique<AdOverlay>(*g_game->scene);
  g_game->frames = std::make_unique<WindowFrames>(*g_game->scene, *g_game->window, *g_game->ads,
                                                  g_game->options, g_game->recording.get());
  // 0: the browser's own animation frames (vsync); false: main returns instead of unwinding.
  emscripten_set_main_loop(Tick, 0, false);
}

}  // namespace sky::app

// The page calls this from visibilitychange/pagehide: a hidden page is saved and paused (no
// frames, and no giant step on return), a shown one resumes.
extern "C" EMSCRIPTEN_KEEPALIVE void sky_page_visible(int visible) {
  using sky::app::g_game;
  if (!g_game || !g_game->frames) return;
  if (visible) {
    g_game->frames->Resume();
    emscripten_resume_main_loop();
    return;
  }
  emscripten_pause_main_loop();
  sky::Preferences::Flush();
  sky::PersistBrowserStorage();
}
