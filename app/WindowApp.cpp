/*
 * Drives the game in a window, one frame per Step: pump events, set the screen size, update the
 * scene, draw, present. Touches and keys reach the scene's input through callbacks set on the
 * window. RunWindow repeats Step until it returns false, sleeping between frames, then prints a
 * summary and returns the exit code. MarkProcessStart has to run before the first frame, whose
 * start-up time is measured from it.
 */
#include "WindowApp.h"

#include <SDL.h>

#include <cstdio>

#include "Recording.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace sky::app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Takes a difference of two counter readings; the cast to double comes before the division, so
// fractions of a second survive.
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

WindowFrames::WindowFrames(Scene& scene, Window& window, const AdOverlay& ads,
                           const Options& options, RunRecording* recording)
    : scene_(scene),
      window_(window),
      options_(options),
      recording_(recording),
      drawer_(scene, ads, UiDeviceKind::Gles),
      start_(SDL_GetPerformanceCounter()),
      last_(start_) {
  // The window keeps these callbacks, which refer to the scene, so events may be pumped only while
  // the scene is alive.
  window.SetTouchCallback([&scene](const TouchEvent& e) { scene.input().Feed(e); });
  window.SetKeyCallback([&scene](int key) { scene.input().FeedKey(key); });
}

bool WindowFrames::Step() {
  if (!window_.PumpEvents() || scene_.quitRequested()) return false;
  const glm::ivec2 size = window_.DrawableSize();
  Screen::SetSize(size.x, size.y);
  const Uint64 now = SDL_GetPerformanceCounter();
  // The first frame's step is just the time since construction, because last_ starts equal to
  // start_.
  const double dt = options_.fixedFrame ? kFrame : Seconds(now - last_);
  last_ = now;
  if (recording_) recording_->BeginFrame(dt, size);
  scene_.Frame(dt);
  drawer_.Draw(size);
  ++frames_;
  if (frames_ == 1) ReportFirstFrame(window_, options_);
  // A negative limit means none. With a limit of 3, the third frame is drawn and counted, then the
  // loop stops before presenting it; a limit of 0 still runs one frame. A failed screenshot turns
  // the exit code to 1.
  if (options_.frames >= 0 && frames_ >= options_.frames) {
    if (!options_.screenshot.empty() && !window_.SaveScreenshot(options_.screenshot)) code_ = 1;
    return false;
  }
  window_.Present();
  if (frames_ == 1) Audio::ReleaseDevice();  // the loading screen's frames cover its opening
  return true;
}

void WindowFrames::Report() const {
  const double wall = Seconds(SDL_GetPerformanceCounter() - start_);
  const RenderSystem* render = scene_.GetSystem<RenderSystem>();
  // Prints nothing without a render system or a drawn frame.
  if (!render || frames_ == 0) return;
  const FrameStats& s = render->stats();
  std::printf(
      "{\"frames\":%d,\"fps\":%.1f,\"drawCalls\":%d,\"triangles\":%lld,"
      "\"busiestDrawCalls\":%d,\"busiestTriangles\":%lld}\n",
      frames_, frames_ / (wall > 0 ? wall : 1), s.drawCalls, static_cast<long long>(s.triangles),
      drawer_.busiest(), static_cast<long long>(drawer_.busiestTriangles()));
  std::fflush(stdout);
}

int RunWindow(Scene& scene, Window& window, const AdOverlay& ads, const Options& options,
              RunRecording* recording) {
  WindowFrames frames(scene, window, ads, options, recording);
  for (;;) {
    const Uint64 began = SDL_GetPerformanceCounter();
    if (!frames.Step()) break;
    // vsync paces most displays; this keeps a 60 fps ceiling where it does not (offscreen, Xvfb).
    const double spent = Seconds(SDL_GetPerformanceCounter() - began);
    // A step that took 10 ms leaves 6.67 ms, cut to a 6 ms delay.
    if (!options.uncapped && spent < kFrame)
      SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
  }
  frames.Report();
  return frames.exitCode();
}

}  // namespace sky::app
