// The window's event pump: mouse and first finger become one primary touch in drawable pixels,
// touch-generated mouse events and extra fingers are ignored, space reaches the game, Escape
// quits. Events are pushed into SDL's queue as the OS would deliver them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"

namespace sky {
namespace {

void PushMouse(Uint32 type, int x, int y, bool held = true, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct Expected {
  TouchPhase phase;
  glm::vec2 position;
};

void ExpectTouches(const std::vector<TouchEvent>& got, std::vector<Expected> want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].phase, want[i].phase) << "event " << i;
    EXPECT_NEAR(got[i].position.x, want[i].position.x, 0.5f) << "event " << i;
    EXPECT_NEAR(got[i].position.y, want[i].position.y, 0.5f) << "event " << i;
  }
}

class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKY_REQUIRE_GL();
    window = test::GlWindow();
    window->PumpEvents();  // drop whatever the system queued
  }
  Window* window = nullptr;
};

TEST_F(WindowEventsTest, MouseActsAsTheFingerAndTouchEchoesAreIgnored) {
  const float scale = window->PixelScale();
  std::vector<TouchEvent> seen;
  window->SetTouchCallback([&](const TouchEvent& e) { seen.push_back(e); });
  PushMouse(SDL_MOUSEMOTION, 5, 5, false);  // hovering is no touch
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushMouse(SDL_MOUSEMOTION, 15, 25);
  PushMouse(SDL_MOUSEMOTION, 99, 99, true, SDL_TOUCH_MOUSEID);  // echo of a real touch
  PushMouse(SDL_MOUSEBUTTONUP, 15, 26);
  window->PumpEvents();
  ExpectTouches(window->Touches(), {{TouchPhase::Down, glm::vec2(10, 20) * scale},
                                    {TouchPhase::Move, glm::vec2(15, 25) * scale},
                                    {TouchPhase::Up, glm::vec2(15, 26) * scale}});
  EXPECT_EQ(seen.size(), 3u) << "the callback sees the same events";
  window->SetTouchCallback(nullptr);
  window->PumpEvents();
  EXPECT_TRUE(window->Touches().empty()) << "touches are per pump";
}

TEST_F(WindowEventsTest, OnlyTheFirstFingerIsFollowedInDrawablePixels) {
  const glm::vec2 size(window->DrawableSize());
  PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);  // multi-touch is off
  PushMouse(SDL_MOUSEBUTTONDOWN, 1, 1);       // nor does a mouse join in
  PushFinger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
  PushFinger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 2, 0.2f, 0.2f);
  PushFinger(SDL_FINGERUP, 1, 0.75f, 0.5f);
  window->PumpEvents();
  ExpectTouches(window->Touches(), {{TouchPhase::Down, size * glm::vec2(0.5f, 0.25f)},
                                    {TouchPhase::Move, size * glm::vec2(0.5f, 0.5f)},
                                    {TouchPhase::Up, size * glm::vec2(0.75f, 0.5f)}});
  PushMouse(SDL_MOUSEBUTTONUP, 1, 1);  // the ignored mouse press ends without a touch
  window->PumpEvents();
  EXPECT_TRUE(window->Touches().empty());
}

TEST_F(WindowEventsTest, SpaceReachesTheGameAndEscapeQuits) {
  int lastKey = 0;
  window->SetKeyCallback([&](int key) { lastKey = key; });
  PushKey(SDLK_SPACE);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_TRUE(window->KeyPressed(' '));
  EXPECT_EQ(lastKey, ' ');
  window->PumpEvents();
  EXPECT_FALSE(window->KeyPressed(' ')) << "pressed means pressed during the last pump";
  window->SetKeyCallback(nullptr);

  // A window of its own, as quitting is for good.
  WindowSetup setup;
  setup.width = 64;
  setup.height = 64;
  setup.hidden = true;
  std::unique_ptr<Window> second = Window::Create(setup);
  ASSERT_TRUE(second);
  PushKey(SDLK_ESCAPE);
  EXPECT_FALSE(second->PumpEvents());
  EXPECT_TRUE(second->QuitRequested());
  second.reset();
}

}  // namespace
}  // namespace sky
