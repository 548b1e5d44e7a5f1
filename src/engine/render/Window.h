#pragma once
// The desktop window: an SDL2 window with an OpenGL ES 3.0 context, and the event pump that
// turns the mouse (or the first finger on a touch screen) into the game's one primary touch.
// Works on a desktop, under Xvfb, and with SDL_VIDEODRIVER=offscreen (EGL, no display at all).
// Destroy the Renderer before the Window: its GPU objects live in this window's context.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

struct SDL_Window;

namespace sky {

// From engine/input/Input.h, where the touches go next.
struct TouchEvent;
enum class TouchPhase : uint8_t;

struct WindowSetup {
  std::string title = "Skytether";
  int width = 540;  // portrait phone shape, in screen points
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool hidden = false;
  int samples = 4;  // multisampling; falls back to none when the device refuses
  // Runs once, as soon as the window exists and before its GL context is made (the slowest part
  // of Create, ~80 ms on a software rasteriser): the place to start work on other threads.
  // Work started before the window slows its creation, which loads the GL driver, by as much.
  std::function<void()> onWindowCreated;
};

class Window {
 public:
  // Opens the window and makes its context current. When no video device is reachable and no
  // SDL_VIDEODRIVER was chosen, retries with the offscreen driver. Null (error logged) when no
  // GLES 3.0 context can be had at all.
  static std::unique_ptr<Window> Create(const WindowSetup& setup = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event: touches go to the touch callback and Touches(), keys to the
  // key callback and KeyPressed(), Escape or closing the window asks to quit. Returns false once
  // quitting was asked for.
  bool PumpEvents();
  // Touch positions are drawable pixels from the top-left corner (the renderer's viewport).
  void SetTouchCallback(std::function<void(const TouchEvent&)> callback);
  // SDL key codes: ' ' for space, 'a'..'z' for letters.
  void SetKeyCallback(std::function<void(int key)> callback);
  // Touch events of the last PumpEvents, oldest first.
  const std::vector<TouchEvent>& Touches() const { return touches_; }
  // Whether the key went down during the last PumpEvents.
  bool KeyPressed(int key) const;
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  glm::ivec2 DrawableSize() const;  // pixels
  glm::ivec2 WindowSize() const;    // screen points
  float PixelScale() const;         // drawable pixels per screen point
  const char* VideoDriver() const;

  // Makes this window's context the one GL calls go to (Create already did, for the first).
  void MakeCurrent();
  // Shows the frame drawn since the last call.
  void Present();
  // The frame drawn so far (before Present), rows top to bottom. O(pixels).
  Image ReadPixels() const;
  // Blocks until the frame drawn so far exists, by reading all of it back raw (no flip, no
  // copy kept): what a start-up timing waits for. O(pixels).
  void WaitForFrame() const;
  // ReadPixels written as PNG; false (error logged with the path) when that fails.
  bool SaveScreenshot(const std::string& path) const;

 private:
  Window() = default;
  void EmitTouch(TouchPhase phase, glm::vec2 pixel);
  glm::vec2 MouseToPixels(int x, int y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::function<void(const TouchEvent&)> onTouch_;
  std::function<void(int)> onKey_;
  std::vector<TouchEvent> touches_;
  std::vector<int> keysPressed_;
  bool quit_ = false;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  int64_t finger_ = 0;
};

}  // namespace sky
