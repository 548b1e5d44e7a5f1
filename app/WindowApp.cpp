#include "WindowApp.h"

#include <SDL.h>

#include <cstdio>

#include "FrameDraws.h"
#include "Recording.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace sky::app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

double Seconds(Uint64 ticks) {
  return static_cast<double>(ticks) / SDL_GetPerformanceFrequency();
}

Uint64 g_processStart = 0;

// The read-back waits for the GPU to finish the frame, as the bare window's does, so the time
// printed is when the picture exists, not when its commands were queued.
void ReportFirstFrame(const Window& window, const Options& options) {
  if (options.markFirstFrame) window.WaitForFrame();
  const int ms = static_cast<int>(Seconds(SDL_GetPerformanceCounter() - g_processStart) * 1000.0);
  Log::Info(Str("first frame drawn ", ms, " ms after start-up"));
  if (!options.markFirstFrame) return;
  std::printf("{\"firstFrame\":%d}\n", ms);
  std::fflush(stdout);
}

}  // namespace

void MarkProcessStart() {
  g_processStart = SDL_GetPerformanceCounter();
}

int RunWindow(Scene& scene, Window& window, const AdOverlay& ads, const Options& options,
              RunRecording* recording) {
  window.SetTouchCallback([&scene](const TouchEvent& e) { scene.input().Feed(e); });
  window.SetKeyCallback([&scene](int key) { scene.input().FeedKey(key); });
  RenderSystem* render = scene.GetSystem<RenderSystem>();
  FrameDraws drawer(scene, ads, UiDeviceKind::Gles);

  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  int frames = 0;
  int code = 0;
  while (window.PumpEvents() && !scene.quitRequested()) {
    const glm::ivec2 size = window.DrawableSize();
    Screen::SetSize(size.x, size.y);
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = options.fixedFrame ? kFrame : Seconds(now - last);
    last = now;
    if (recording) recording->BeginFrame(dt, size);
    scene.Frame(dt);
    drawer.Draw(size);
    ++frames;
    if (frames == 1) ReportFirstFrame(window, options);
    if (options.frames >= 0 && frames >= options.frames) {
      if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) code = 1;
      break;
    }
    window.Present();
    if (frames == 1) Audio::ReleaseDevice();  // the loading screen's frames cover its opening
    // vsync paces most displays; this keeps a 60 fps ceiling where it does not (offscreen, Xvfb).
    const double spent = Seconds(SDL_GetPerformanceCounter() - now);
    if (!options.uncapped && spent < kFrame)
      SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
  }
  const double wall = Seconds(SDL_GetPerformanceCounter() - start);
  if (render && frames > 0) {
    const FrameStats& s = render->stats();
    std::printf(
        "{\"frames\":%d,\"fps\":%.1f,\"drawCalls\":%d,\"triangles\":%lld,"
        "\"busiestDrawCalls\":%d}\n",
        frames, frames / (wall > 0 ? wall : 1), s.drawCalls, static_cast<long long>(s.triangles),
        drawer.busiest());
  }
  return code;
}

}  // namespace sky::app
