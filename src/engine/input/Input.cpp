#include "engine/input/Input.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {

void TouchInput::BeginFrame() {
  down_ = false;
  up_ = false;
  pressed_ = false;
  releasedHeld_ = false;
  releasedNew_ = false;
  // Several events may arrive in one frame: a quick tap (down and up) counts as both, and a
  // release followed by a new press ends the old touch before the new one starts.
  for (const TouchEvent& e : queue_) {
    if (observer_) observer_->OnTouchApplied(e);
    position_ = e.position;
    if (e.phase == TouchPhase::Down && !held_) {
      held_ = true;
      down_ = true;
      pressed_ = true;
      releasedNew_ = false;
      downPosition_ = e.position;
    } else if (e.phase == TouchPhase::Up && held_) {
      held_ = false;
      up_ = true;
      (pressed_ ? releasedNew_ : releasedHeld_) = true;
    }
  }
  queue_.clear();
  keysDown_.swap(keyQueue_);
  keyQueue_.clear();
  if (observer_) {
    for (int key : keysDown_) observer_->OnKeyApplied(key);
  }
}

bool TouchInput::keyDown(int key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void TouchInput::Send(void (Component::*callback)()) {
  GameObject* go = target_.get();
  if (!go) return;
  // By index, and live components only: a callback may add components or disable others.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component& c = *go->components()[i];
    if (c.isActiveAndEnabled()) (c.*callback)();
  }
}

void TouchInput::Dispatch() {
  if (releasedHeld_) {
    Send(&Component::OnTouchUp);
    target_.reset();
  }
  if (pressed_) {
    target_.reset();
    takenBy_ = INT_MAX;
    for (const Tester& t : testers_) {
      // The press is tested where it went down, even if the finger moved on in the same frame.
      TouchHit hit = t.fn(downPosition_);
      if (hit.object || hit.blocked) {
        target_ = hit.object;
        takenBy_ = t.priority;
        break;
      }
    }
    Send(&Component::OnTouchDown);
  } else if (held_) {
    Send(&Component::OnTouchDrag);
  }
  if (releasedNew_) {
    Send(&Component::OnTouchUp);
    target_.reset();
  }
}

int TouchInput::AddHitTester(int priority, TouchHitTester tester) {
  Tester t{++lastToken_, priority, std::move(tester)};
  auto at = std::upper_bound(testers_.begin(), testers_.end(), priority,
                             [](int p, const Tester& x) { return p < x.priority; });
  testers_.insert(at, std::move(t));
  return lastToken_;
}

void TouchInput::RemoveHitTester(int token) {
  std::erase_if(testers_, [token](const Tester& t) { return t.token == token; });
}

namespace {
TouchInput* Current() {
  Scene* scene = Scene::Current();
  return scene ? &scene->input() : nullptr;
}
int g_width = 540;
int g_height = 960;
}  // namespace

bool Input::GetTouchDown() {
  return Current() && Current()->down();
}
bool Input::GetTouch() {
  return Current() && Current()->held();
}
bool Input::GetTouchUp() {
  return Current() && Current()->up();
}
glm::vec2 Input::touchPosition() {
  return Current() ? Current()->position() : glm::vec2(0.0f);
}
void Input::InjectTouch(TouchPhase phase, glm::vec2 position) {
  if (Current()) Current()->Feed({phase, position});
}
bool Input::GetKeyDown(int key) {
  return Current() && Current()->keyDown(key);
}
void Input::InjectKey(int key) {
  if (Current()) Current()->FeedKey(key);
}

int Screen::width() {
  return g_width;
}
int Screen::height() {
  return g_height;
}
void Screen::SetSize(int width, int height) {
  g_width = width;
  g_height = height;
}

}  // namespace sky
