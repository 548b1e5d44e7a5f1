/*
 * Owns an SDL window with its OpenGL ES 3.0 context, turns SDL events into touches and key
 * presses, and reads frames back. Create brings up video, then the window and context, falling
 * back to a plain surface when multisampling fails; the destructor undoes these in reverse.
 * PumpEvents starts each round by emptying the touch and key lists, then refills them while
 * calling the callbacks. Mouse and finger share a single touch stream whose positions are in
 * drawable pixels, the same units ReadPixels uses for its image.
 */
#include "engine/render/Window.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"  // completes Ref<GameObject> inside Input.h

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace sky {

namespace {

// Brings up SDL video. A machine with no display (CI, a server) gets the offscreen driver,
// which renders through EGL with Mesa's software rasteriser.
// Every window takes its own reference on the video subsystem (SDL counts them), so closing
// one window leaves the others working.
bool InitVideo() {
  // Mouse and touch stay separate streams; the window merges them into one primary touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // Copied at once, since later SDL calls may overwrite the error text.
  const std::string firstError = SDL_GetError();
  // A driver named in the environment is a deliberate choice, so its failure is reported instead
  // of being replaced by the offscreen driver.
  if (std::getenv("SDL_VIDEODRIVER")) {
    Log::Error(Str("window: SDL video failed: ", firstError));
    return false;
  }
  Log::Warning(Str("window: no display (", firstError, "); using the offscreen video driver"));
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  Log::Error(Str("window: offscreen video failed too: ", SDL_GetError()));
  return false;
}

// SDL reads these attributes when it creates the window and context, so this must run before both.
// The reset clears what an earlier attempt asked for. With samples 4 it requests one multisample
// buffer of 4 samples; with 0, none.
void RequestContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSetup& setup) {
  if (!InitVideo()) return nullptr;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (setup.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (setup.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= setup.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  std::unique_ptr<Window> w(new Window());
  // Multisampled first; some devices only offer plain surfaces.
  bool announced = false;
  // With samples 4 this tries 4, then 0. With samples 0 the first failure already ends the loop,
  // as a second pass would repeat it.
  for (int samples : {setup.samples, 0}) {
    RequestContext(samples);
    w->window_ =
        SDL_CreateWindow(setup.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(setup.width, 1), std::max(setup.height, 1), flags);
    // Runs before the context exists, and only once even if the fallback has to create a second
    // window.
    if (w->window_ && setup.onWindowCreated && !announced) {
      announced = true;
      setup.onWindowCreated();
    }
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    // The sample count is fixed when the window is made, so the retry needs a new window, not just
    // a new context.
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    if (samples == 0) break;
  }
  if (!w->context_) {
    Log::Error(Str("window: no OpenGL ES 3.0 context (", SDL_GetError(), ")"));
    // Dropping `w` runs the destructor, which also returns the video reference taken by InitVideo.
    return nullptr;
  }
  // The glGetString calls below need a current context.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (SDL_GL_SetSwapInterval(setup.vsync ? 1 : 0) != 0 && setup.vsync)
    Log::Debug(Str("window: vsync unavailable on the ", SDL_GetCurrentVideoDriver(), " driver"));
  Log::Info(Str("window: ", SDL_GetCurrentVideoDriver(), " driver, ",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return w;
}

// The context goes before its window, and the video reference last. Both pointers may be null
// after a failed Create.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetTouchCallback(std::function<void(const TouchEvent&)> callback) {
  onTouch_ = std::move(callback);
}

void Window::SetKeyCallback(std::function<void(int)> callback) {
  onKey_ = std::move(callback);
}

// Covers only the latest PumpEvents; held-key repeats and Escape are never listed.
bool Window::KeyPressed(int key) const {
  return std::find(keysPressed_.begin(), keysPressed_.end(), key) != keysPressed_.end();
}

// Recorded before the callback runs, so the list already holds the event being reported.
void Window::EmitTouch(TouchPhase phase, glm::vec2 pixel) {
  const TouchEvent event{phase, pixel};
  touches_.push_back(event);
  if (onTouch_) onTouch_(event);
}

glm::vec2 Window::MouseToPixels(int x, int y) const {
  return glm::vec2(float(x), float(y)) * PixelScale();
}

// Once a quit or Escape has been seen, this and every later call returns false; events still
// queued are handled first.
bool Window::PumpEvents() {
  touches_.clear();
  keysPressed_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          quit_ = true;
          break;
        }
        keysPressed_.push_back(e.key.keysym.sym);
        if (onKey_) onKey_(e.key.keysym.sym);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A finger already owns the primary touch; a second pointer is ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Whichever pointer goes down first owns the touch until it lifts, so Down, Move and Up
        // never interleave between mouse and finger.
        if (fingerDown_ || mouseDown_) break;
        mouseDown_ = true;
        EmitTouch(TouchPhase::Down, MouseToPixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Hovering without a press produces no touch.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        EmitTouch(TouchPhase::Move, MouseToPixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!mouseDown_) break;
        mouseDown_ = false;
        EmitTouch(TouchPhase::Up, MouseToPixels(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        if (fingerDown_ || mouseDown_) break;  // multi-touch is off: only the first finger
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        // SDL gives finger positions as fractions of the window: 0.5, 0.5 on a 1600x900 drawable
        // becomes pixel 800, 450.
        EmitTouch(TouchPhase::Down,
                  glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(DrawableSize()));
        break;
      case SDL_FINGERMOTION:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        EmitTouch(TouchPhase::Move,
                  glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(DrawableSize()));
        break;
      case SDL_FINGERUP:
        // Other fingers lifting do not end the touch. One that was already down when the first
        // lifts stays ignored until it is pressed anew.
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        fingerDown_ = false;
        EmitTouch(TouchPhase::Up, glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(DrawableSize()));
        break;
      default:
        break;
    }
  }
  return !quit_;
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  // SDL's browser backend reports the canvas's CSS size; the picture is the canvas's own pixels.
  emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
  SDL_GL_GetDrawableSize(window_, &w, &h);
#endif
  return {w, h};
}

glm::ivec2 Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

// Drawable pixels per window point: 1600 pixels across 800 points gives 2, so a mouse at 100, 50
// maps to pixel 200, 100. A zero-width window gives 1 to avoid dividing by zero.
float Window::PixelScale() const {
  const glm::ivec2 points = WindowSize();
  return points.x > 0 ? float(DrawableSize().x) / float(points.x) : 1.0f;
}

const char* Window::VideoDriver() const {
  return SDL_GetCurrentVideoDriver();
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
}

// The default framebuffer as RGBA rows, bottom to top, into `pixels` (size.x * size.y * 4).
static void ReadBack(glm::ivec2 size, unsigned char* pixels) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows must be tightly packed to fit the buffer; an alignment of 8 left set elsewhere would pad
  // a 3-pixel row from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// Call before Present: a swap may leave the back buffer's contents undefined. OpenGL returns the
// bottom row first, so the rows are flipped to put the top first.
Image Window::ReadPixels() const {
  const glm::ivec2 size = DrawableSize();
  Image image(size.x, size.y);
  ReadBack(size, image.pixels.data());
  image.FlipRows();
  // The default framebuffer may carry no alpha; a screenshot is opaque.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

// Reading into client memory makes the call wait until the GPU has finished drawing; the pixels
// themselves are thrown away.
void Window::WaitForFrame() const {
  const glm::ivec2 size = DrawableSize();
  std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
  ReadBack(size, pixels.data());
}

bool Window::SaveScreenshot(const std::string& path) const {
  return WritePng(path, ReadPixels());
}

}  // namespace sky
