#pragma once
// One primary touch (the mouse acts as the finger; multi-touch is off). Screen points are pixels
// with the origin at the top-left corner and y growing downwards, as the window reports them.
//
// Real events (from the window) and injected ones (tests, the autoplay bot) go through the same
// queue and are applied at the start of the next frame. The scene then dispatches the touch to
// the object under it: OnTouchDown on the frame it went down, OnTouchDrag every frame while held,
// OnTouchUp on release — all to the live components of the object the touch went down on, as
// phone engines do.

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {

class Component;
class GameObject;

enum class TouchPhase : uint8_t { Down, Move, Up };

struct TouchEvent {
  TouchPhase phase;
  glm::vec2 position;
};

// What a hit tester found under a screen point. `blocked` with no object stops the search (a
// touch on interactive UI never reaches the world).
struct TouchHit {
  bool blocked = false;
  Ref<GameObject> object;
};
using TouchHitTester = std::function<TouchHit(glm::vec2 screenPoint)>;

// Sees every event as a frame applies it, whoever fed it (the window, the bot, a test): what a
// recorder needs to play a run again. Called on the main thread inside BeginFrame; it must not
// touch the scene.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void OnTouchApplied(const TouchEvent& event) = 0;
  virtual void OnKeyApplied(int key) = 0;
};

class TouchInput {
 public:
  // Queues an event for the next frame.
  void Feed(TouchEvent event) { queue_.push_back(event); }
  // Applies the queued events; called by the scene at the start of a frame.
  void BeginFrame();
  // Finds the touched object on touch-down and sends the touch callbacks.
  void Dispatch();

  bool down() const { return down_; }  // went down this frame
  bool held() const { return held_; }  // is down now
  bool up() const { return up_; }      // was released this frame
  glm::vec2 position() const { return position_; }
  GameObject* touchedObject() const { return target_.get(); }
  // Priority of the hit tester that took the current touch (INT_MAX when none did): a system
  // that hit-tests on its own (the UI) ignores touches taken by a tester asked before it (an ad).
  int takenByPriority() const { return takenBy_; }

  void FeedKey(int key) { keyQueue_.push_back(key); }
  bool keyDown(int key) const;  // pressed this frame

  // The observer of applied events (not owned; null for none). One at a time.
  void SetObserver(InputObserver* observer) { observer_ = observer; }

  // Hit testers are asked in ascending priority until one reports a hit (UI before world).
  int AddHitTester(int priority, TouchHitTester tester);
  void RemoveHitTester(int token);

 private:
  struct Tester {
    int token;
    int priority;
    TouchHitTester fn;
  };
  // Calls `callback` on the live components of the touched object.
  void Send(void (Component::*callback)());

  std::vector<TouchEvent> queue_;
  std::vector<int> keyQueue_;
  std::vector<int> keysDown_;
  std::vector<Tester> testers_;
  int lastToken_ = 0;
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  // What this frame's events did, in order: the touch held since last frame was released, a new
  // one went down, and that new one was released again.
  bool releasedHeld_ = false;
  bool pressed_ = false;
  bool releasedNew_ = false;
  int takenBy_ = INT_MAX;
  InputObserver* observer_ = nullptr;
  glm::vec2 position_{0.0f};
  glm::vec2 downPosition_{0.0f};
  Ref<GameObject> target_;
};

// The current scene's touch, for game code.
namespace Input {
bool GetTouchDown();
bool GetTouch();
bool GetTouchUp();
glm::vec2 touchPosition();
// Injection for tests and the bot; same path as real events.
void InjectTouch(TouchPhase phase, glm::vec2 position);
// Keys the window forwards (space restarts the level in the game).
bool GetKeyDown(int key);
void InjectKey(int key);
}  // namespace Input

// Size of the screen or window in pixels; the window sets it, headless runs keep the default.
namespace Screen {
int width();
int height();
void SetSize(int width, int height);
}  // namespace Screen

constexpr int kKeySpace = ' ';

}  // namespace sky
