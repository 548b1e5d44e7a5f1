#include "engine/input/Input.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {

void TouchInput::BeginFrame() {
  const bool wasHeld = held_;
  down_ = false;
  up_ = false;
  // A down and an up in the same frame (a quick tap) both count; the touch ends released.
  for (const TouchEvent& e : queue_) {
    position_ = e.position;
    if (e.phase == TouchPhase::Down && !held_) {
      held_ = true;
      down_ = true;
    } else if (e.phase == TouchPhase::Up && held_) {
      held_ = false;
      up_ = true;
    }
  }
  queue_.clear();
  dispatchDown_ = down_ || (!wasHeld && held_);
  keysDown_.swap(keyQueue_);
  keyQueue_.clear();
}

bool TouchInput::keyDown(int key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

void TouchInput::Dispatch() {
  if (dispatchDown_) {
    target_.reset();
    takenBy_ = INT_MAX;
    for (const Tester& t : testers_) {
      TouchHit hit = t.fn(position_);
      if (hit.object || hit.blocked) {
        target_ = hit.object;
        takenBy_ = t.priority;
        break;
      }
    }
    if (GameObject* go = target_.get()) {
      for (size_t i = 0; i < go->components().size(); ++i) go->components()[i]->OnTouchDown();
    }
  }
  GameObject* go = target_.get();
  if (!go) return;
  if (held_ && !dispatchDown_) {
    for (size_t i = 0; i < go->components().size(); ++i) go->components()[i]->OnTouchDrag();
  }
  if (up_) {
    for (size_t i = 0; i < go->components().size(); ++i) go->components()[i]->OnTouchUp();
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
