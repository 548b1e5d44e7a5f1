// The free-form touch controllers driven by touches: swipes and their chains, the follow-finger
// indicator's range, the turn of the rotate controller, the joystick controller's moves, and the
// playground scene that puts them on screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <glm/geometric.hpp>

#include "Bootstrap.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIText.h"
#include "game/touch/ControllerFollowFinger.h"
#include "game/touch/ControllerFollowFingerRotate.h"
#include "game/touch/ControllerJoystickSmooth.h"
#include "game/touch/SwipeDetector.h"
#include "game/touch/TouchPlayground.h"
#include "support/SceneHarness.h"

namespace game {
namespace {

class TouchTest : public ::testing::Test {
 protected:
  TouchTest() {
    sky::Screen::SetSize(1080, 1920);
    token = SwipeDetector::OnSwipe.Connect([this](const SwipeData& d) { swipes.push_back(d); });
  }
  ~TouchTest() override { SwipeDetector::OnSwipe.Disconnect(token); }

  // A drag from `from` to `to` in `steps` frames of moves, then the release.
  void Drag(glm::vec2 from, glm::vec2 to, int steps, bool release = true) {
    h.TouchDown(from);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
      h.TouchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      h.Step();
    }
    if (!release) return;
    h.TouchUp(to);
    h.Step();
  }

  sky::testing::SceneHarness h;
  std::vector<SwipeData> swipes;
  sky::SignalToken token;
};

TEST_F(TouchTest, SwipesByDirectionHeldAndOnRelease) {
  struct Case {
    glm::vec2 from, to;  // screen pixels, y down
    bool onlyAfterRelease;
    int steps;
    size_t count;
    SwipeDirection direction;
  };
  const Case cases[] = {
      {{500, 900}, {500, 700}, true, 10, 1, SwipeDirection::Up},
      {{500, 900}, {500, 1100}, true, 10, 1, SwipeDirection::Down},
      {{500, 900}, {300, 950}, true, 10, 1, SwipeDirection::Left},
      {{500, 900}, {800, 850}, true, 10, 1, SwipeDirection::Right},
      // Held: one swipe each time the finger has gone 20 px past the last one (25 px a frame).
      {{100, 900}, {600, 900}, false, 20, 20, SwipeDirection::Right},
      // Slower than the threshold per frame: a swipe every second frame.
      {{100, 900}, {100, 500}, false, 32, 16, SwipeDirection::Up},
      // A finger held still, or moved less than the threshold in all, swipes nothing.
      {{500, 900}, {500, 900}, false, 30, 0, SwipeDirection::Up},
      {{500, 900}, {515, 910}, true, 5, 0, SwipeDirection::Up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    sky::GameObject* object = h.Create("Swipes");
    auto* detector = object->AddComponent<SwipeDetector>();
    detector->detectSwipeOnlyAfterRelease = c.onlyAfterRelease;
    swipes.clear();
    Drag(c.from, c.to, c.steps);
    ASSERT_EQ(swipes.size(), c.count);
    for (const SwipeData& s : swipes) EXPECT_EQ(s.Direction, c.direction);
    sky::Destroy(object);
    h.Step();
  }
}

TEST_F(TouchTest, FollowFingerIndicatorStaysInItsRange) {
  struct Case {
    ControllerFollowFinger::RangeType range;
    ControllerDirection movement;
  };
  const Case cases[] = {
      {ControllerFollowFinger::RangeType::ROUND, ControllerDirection::Both},
      {ControllerFollowFinger::RangeType::RECTANGLE, ControllerDirection::Both},
      {ControllerFollowFinger::RangeType::RECTANGLE, ControllerDirection::Horizontal}};
  for (const Case& c : cases) {
    sky::GameObject* holder = h.Create("Holder");
    sky::GameObject* ball = h.Create("Ball", holder);
    sky::GameObject* indicator = h.Create("Indicator", holder);
    auto* follow = ball->AddComponent<ControllerFollowFinger>();
    follow->rangeType = c.range;
    follow->movementType = c.movement;
    follow->moveStepUnit = glm::vec2(8.0f, 6.0f);
    follow->indicatorChild = indicator;
    h.Step();
    // Far past the range in every direction, held, then back the other way.
    float furthest = 0.0f;
    glm::vec3 low(0.0f), high(0.0f);
    for (const glm::vec2 to : {glm::vec2(1080, 0), glm::vec2(0, 1920), glm::vec2(1000, 1900)}) {
      h.TouchDown({540, 960});
      h.Step();
      for (int i = 1; i <= 40; ++i) {
        h.TouchMove(glm::vec2(540, 960) + (to - glm::vec2(540, 960)) * (i / 40.0f));
        h.Step();
        const glm::vec3 p = indicator->transform().localPosition();
        furthest = std::max(furthest, glm::length(glm::vec2(p.x, p.z)));
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
      h.TouchUp(to);
      h.Step();
    }
    if (c.range == ControllerFollowFinger::RangeType::ROUND) {
      EXPECT_LE(furthest, 4.0f + 1e-4f);
      EXPECT_GT(furthest, 3.9f) << "the finger pushed it to the edge";
    } else {
      EXPECT_GE(low.x, -4.0f);
      EXPECT_LE(high.x, 4.0f);
      EXPECT_GE(low.z, -3.0f);
      EXPECT_LE(high.z, 3.0f);
      EXPECT_FLOAT_EQ(high.x, 4.0f);
    }
    // The ball went after the indicator; only sideways when the movement is horizontal.
    const glm::vec3 b = ball->transform().localPosition();
    EXPECT_NE(b.x, 0.0f);
    if (c.movement == ControllerDirection::Horizontal) {
      EXPECT_EQ(b.z, 0.0f);
    }
    sky::Destroy(holder);
    h.Step();
  }
}

TEST_F(TouchTest, SidewaysTravelTurnsTheCenterBothWays) {
  for (const int sense : {1, -1}) {
    sky::GameObject* center = h.Create("Center");
    sky::GameObject* handle = h.Create("Handle");
    auto* rotate = handle->AddComponent<ControllerFollowFingerRotate>();
    rotate->center = &center->transform();
    rotate->rotateType = RotateDirection::RotateX;  // about world up
    rotate->charDirect = sense;
    h.Step();
    EXPECT_EQ(handle->transform().parent(), &center->transform());
    EXPECT_EQ(rotate->ccw, sense > 0 ? "CCW" : "CW");
    Drag({200, 900}, {740, 900}, 10, false);
    // Half a screen width is 5 units of travel.
    const glm::vec3 forward = center->transform().localRotation() * glm::vec3(0, 0, 1);
    // 5 units x (atan2(0, 0) - 90) degrees x 0.5 = -225 degrees about up (clockwise: +225).
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), sense > 0 ? 135.0f : -135.0f, 0.5f);
    h.TouchUp({740, 900});
    h.Step();
    sky::Destroy(center);
    sky::Destroy(handle);
    h.Step();
  }
}

TEST_F(TouchTest, JoystickLineMovesOnlyOnAClearDirection) {
  struct Case {
    float h, v;
    glm::vec3 heading;  // where the object goes from (1, 0, 1); zero: it stands still
  };
  const Case cases[] = {{0.0f, 1.0f, {0, 0, 0}},   {1.0f, 0.0f, {0, 0, 0}},
                        {0.1f, 0.9f, {0, 0, 1}},   {-0.9f, 0.2f, {-1, 0, 0}},
                        {0.2f, -0.9f, {0, 0, -1}}, {0.7f, 0.7f, {-1, 0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.h << "," << c.v);
    sky::GameObject* object = h.Create("Crate");
    object->transform().SetPosition({1, 0, 1});
    auto* stick = object->AddComponent<ControllerJoystickSmooth>();
    stick->controllerDirection = ControllerDirection::Line;
    stick->moveSpeed = 2.0f;
    stick->range = 5.0f;
    stick->Step(c.h, c.v, 0.1f);
    const glm::vec3 moved = object->transform().position() - glm::vec3(1, 0, 1);
    if (c.heading == glm::vec3(0.0f)) {
      EXPECT_EQ(moved, glm::vec3(0.0f));
    } else {
      EXPECT_NEAR(glm::length(moved), 0.2f, 1e-4f);
      EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(c.heading)), 0.99f);
    }
    sky::Destroy(object);
  }
}

TEST_F(TouchTest, JoystickBothAndHorizontalStayInRange) {
  sky::GameObject* object = h.Create("Crate");
  auto* stick = object->AddComponent<ControllerJoystickSmooth>();
  stick->controllerDirection = ControllerDirection::Horizontal;
  stick->range = 3.0f;
  for (int i = 0; i < 200; ++i) stick->Step(1.0f, 0.0f, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(object->transform().position().x, 3.0f);
  stick->controllerDirection = ControllerDirection::Both;
  stick->Step(0.05f, 0.05f, 1.0f / 60.0f);  // inside the dead zone
  EXPECT_FLOAT_EQ(object->transform().position().z, 0.0f);
  stick->Step(0.0f, 1.0f, 1.0f / 60.0f);
  EXPECT_GT(object->transform().position().z, 0.0f);
}

// The playground scene as the app starts it with --scene Playground, played by touches.
class PlaygroundTest : public ::testing::Test {
 protected:
  PlaygroundTest() {
    const char* tmp = std::getenv("SKY_TEST_TMP");
    folder = std::filesystem::path(tmp ? tmp : "/tmp") / "playground";
    std::filesystem::create_directories(folder);
    sky::Preferences::Open(folder);
    sky::app::Options options;
    options.headless = true;
    options.fixedFrame = true;
    options.dataDir = folder.string();
    options.scene = "Playground";
    scene = sky::app::StartEngine(options, false);
  }
  ~PlaygroundTest() override {
    if (scene) sky::app::StopEngine(std::move(scene));
    std::filesystem::remove_all(folder);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene->Frame(1.0 / 60.0);
  }
  glm::vec3 At(const char* name) { return scene->Find(name)->transform().position(); }
  // Screen size in pixels.
  glm::vec2 S() {
    return {static_cast<float>(sky::Screen::width()), static_cast<float>(sky::Screen::height())};
  }
  void DragTouch(glm::vec2 from, glm::vec2 to, int steps) {
    sky::Input::InjectTouch(sky::TouchPhase::Down, from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      sky::Input::InjectTouch(sky::TouchPhase::Move, from + (to - from) * (float(i) / steps));
      Frames();
    }
    Frames(20);
    sky::Input::InjectTouch(sky::TouchPhase::Up, to);
    Frames();
  }

  std::filesystem::path folder;
  std::unique_ptr<sky::Scene> scene;
};

TEST_F(PlaygroundTest, TouchesDriveEveryController) {
  ASSERT_TRUE(scene);
  Frames(3);
  const glm::vec3 crate = At("Crate");
  const glm::vec3 ball = At("HolderPlayer/Ball");
  const glm::quat turn = scene->Find("Turntable")->transform().rotation();
  // A push up on the joystick in the lower screen: the crate goes away from the camera.
  DragTouch(S() * glm::vec2(0.5f, 0.8f), S() * glm::vec2(0.5f, 0.7f), 10);
  EXPECT_GT(At("Crate").z, crate.z + 0.5f);
  auto* playground = scene->Find("GameManager")->GetComponent<TouchPlayground>();
  EXPECT_GT(playground->swipes, 0);
  EXPECT_EQ(playground->swipeText->text, "SWIPE Up");
  EXPECT_NE(At("HolderPlayer/Ball"), ball);
  // Sideways: the turntable turns.
  DragTouch(S() * glm::vec2(0.2f, 0.4f), S() * glm::vec2(0.7f, 0.4f), 10);
  EXPECT_NE(scene->Find("Turntable")->transform().rotation(), turn);
  EXPECT_EQ(playground->swipeText->text, "SWIPE Right");
}

}  // namespace
}  // namespace game
