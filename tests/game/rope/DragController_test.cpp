// The finger drag of whatever the platform's controller holds: finger travel to local travel,
// the platform's range, the drag depth, the re-base at the reach and fresh captures per grab.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "DragWorld.h"

namespace game::testing {
namespace {

using Range = DragController::RangeType;

// One row of the table. The expected values fix the scale at 60 local units per screen width: a
// travel of 0.02 is 10.8 of the 540 pixels and moves the indicator by 0.02 * 60 = 1.2. They fix
// the depth too: a start at z 5 ends at 8, while one at z 12 stays at 12.
struct DragCase {
  const char* name;
  Range range;
  bool horizontal;
  ControllerDirection movement;
  glm::vec3 start;   // the indicator's local position at the grab
  glm::vec2 travel;  // in screen widths, +y upwards
  glm::vec3 expect;  // local position after the travel
};

class DragRange : public DragWorld, public ::testing::WithParamInterface<DragCase> {};

// Each row runs on a freshly built world. The settings go in while the controller is still
// disabled, because its own start runs only once SetEnabled has let a frame reach it.
TEST_P(DragRange, FingerTravelBecomesLocalTravelInsideTheRange) {
  const DragCase& c = GetParam();
  DragController* drag = Settle();
  drag->rangeType = c.range;
  drag->movementType = c.movement;
  // Only this call holds the height. The rows with `horizontal` false move in y whatever their
  // movementType, Horizontal included.
  if (c.horizontal) drag->SetHorizontal();
  sky::GameObject* indicator = h.Create("Indicator", platformObject);
  indicator->transform().SetLocalPosition(c.start);

  drag->indicatorChild = indicator;
  drag->SetStartZ();
  drag->SetEnabled(true);
  drag->controllable = true;
  // The middle of the 540 x 960 screen. The touch gets a frame of its own so that the finger and
  // the indicator are captured before any travel; the move in the next frame is then measured from
  // that capture.
  const glm::vec2 finger{270.0f, 480.0f};
  h.TouchDown(finger);
  h.Step();
  h.TouchMove(finger + Travel(c.travel.x, c.travel.y));
  h.Step();

  const glm::vec3 p = indicator->transform().localPosition();
  EXPECT_NEAR(p.x, c.expect.x, 1e-3f);
  EXPECT_NEAR(p.y, c.expect.y, 1e-3f);
  EXPECT_NEAR(p.z, c.expect.z, 1e-3f);
}

// Short name for the table. In a row it fills `movement`, not the `horizontal` flag, so
// RectOneFiftiethUp can pass it and still expect y to rise from 1 to 2.2.
constexpr auto H = ControllerDirection::Horizontal;
// (60, 60) from the centre, pulled back onto the ellipse of radii (3, 2).
const float kRim = 60.0f / std::sqrt(20.0f * 20.0f + 30.0f * 30.0f);

// Far travels overshoot on purpose: 0.5 of a width asks for 30 units, so the rectangle rows end at
// the markers, x in [-3, 3] and y in [0, 4]. The ellipse is centred between the markers at (0, 2).
// RoundDiagonal starts there and asks for (60, 60); dividing by the radii gives (20, 30), of
// length 36.06, so the point shrinks to 60 / 36.06 = 1.664 on both axes and lands at (1.664,
// 3.664). Row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Drag, DragRange,
    ::testing::Values(
        DragCase{"RectOneFiftiethRight",
                 Range::RECTANGLE,
                 false,
                 H,
                 {0, 1, 5},
                 {0.02f, 0},
                 {1.2f, 1, 8}},
        DragCase{
            "RectOneFiftiethUp", Range::RECTANGLE, false, H, {0, 1, 5}, {0, 0.02f}, {0, 2.2f, 8}},
        DragCase{
            "RectFarUpRightClamps", Range::RECTANGLE, false, H, {0, 1, 5}, {0.5f, 0.5f}, {3, 4, 8}},
        DragCase{"RectFarDownLeftClamps",
                 Range::RECTANGLE,
                 false,
                 H,
                 {0, 1, 5},
                 {-0.5f, -0.5f},
                 {-3, 0, 8}},
        DragCase{"DeepThingKeepsItsDepth",
                 Range::RECTANGLE,
                 false,
                 H,
                 {0, 1, 12},
                 {0.01f, 0},
                 {0.6f, 1, 12}},
        DragCase{"HorizontalIgnoresVerticalTravel",
                 Range::RECTANGLE,
                 true,
                 H,
                 {0, 1, 5},
                 {0.02f, 0.3f},
                 {1.2f, 1, 8}},
        DragCase{"HorizontalHeightStaysInMarkers",
                 Range::RECTANGLE,
                 true,
                 H,
                 {0, 6, 5},
                 {0, 0.1f},
                 {0, 4, 8}},
        DragCase{"VerticalSettingMovesBothAxes",
                 Range::RECTANGLE,
                 false,
                 ControllerDirection::Vertical,
                 {0, 1, 5},
                 {0.02f, 0.02f},
                 {1.2f, 2.2f, 8}},
        DragCase{"LineSettingMovesBothAxes",
                 Range::RECTANGLE,
                 false,
                 ControllerDirection::Line,
                 {0, 1, 5},
                 {-0.02f, 0.01f},
                 {-1.2f, 1.6f, 8}},
        DragCase{"RoundInsideMovesFreely",
                 Range::ROUND,
                 false,
                 H,
                 {0, 1, 5},
                 {0.02f, 0.02f},
                 {1.2f, 2.2f, 8}},
        DragCase{
            "RoundFarRightStopsAtTheRim", Range::ROUND, false, H, {0, 2, 5}, {0.5f, 0}, {3, 2, 8}},
        DragCase{"RoundDiagonalStaysOnTheEllipse",
                 Range::ROUND,
                 false,
                 H,
                 {0, 2, 5},
                 {1, 1},
                 {kRim, 2 + kRim, 8}},
        DragCase{"RoundHorizontalKeepsHeight",
                 Range::ROUND,
                 true,
                 H,
                 {0, 2, 5},
                 {0.5f, 0.5f},
                 {3, 2, 8}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(DragWorld, ReachingTheReachRebasesTheDragWithoutMovingTheThing) {
  DragController* drag = Settle();
  // Replaces the template's 100 in x, so that the long travel below hits the reach; y keeps 100
  // and plays no part.
  drag->moveRange = {2.0f, 100.0f};
  sky::GameObject* indicator = h.Create("Indicator", platformObject);
  indicator->transform().SetLocalPosition({0, 1, 8});
  drag->indicatorChild = indicator;
  drag->SetStartZ();
  drag->SetEnabled(true);
  drag->controllable = true;

  const glm::vec2 finger{100.0f, 480.0f};
  h.TouchDown(finger);
  h.Step();
  // Half a width is 270 pixels, or 30 units, far past the marker at 3. Measured from the first
  // touch, coming back by 0.02 would still ask for 28.8 and stay clamped at 3; only a new
  // reference gives 3 - 1.2 = 1.8.
  const glm::vec2 far = finger + Travel(0.5f, 0.0f);
  h.TouchMove(far);
  h.Step();
  EXPECT_NEAR(indicator->transform().localPosition().x, 3.0f, 1e-3f);
  h.StepSeconds(0.25);  // held at the reach past the 0.2 s pause
  EXPECT_NEAR(indicator->transform().localPosition().x, 3.0f, 1e-3f);

  // The finger far past the edge is the new reference: coming back moves the thing back at once.
  h.TouchMove(far + Travel(-0.02f, 0.0f));
  h.Step();
  EXPECT_NEAR(indicator->transform().localPosition().x, 1.8f, 1e-3f);
}

// The second touch lands about 261 pixels left of the point where the first was lifted. Counted as
// travel, that would be some -29 units and would throw the indicator against the marker at -3.
TEST_F(DragWorld, ANewGrabStartsFromWhereTheFingerIsNotWhereItWas) {
  DragController* drag = Settle();
  sky::GameObject* indicator = h.Create("Indicator", platformObject);
  indicator->transform().SetLocalPosition({0, 1, 8});
  auto grab = [&] {
    drag->indicatorChild = indicator;
    drag->SetStartZ();
    drag->SetEnabled(true);
    drag->controllable = true;
  };
  grab();
  h.TouchDown({270, 480});
  h.Step();
  h.TouchMove(glm::vec2{270, 480} + Travel(0.02f, 0.0f));
  h.Step();
  // Lets go as a holder would: the finger lifts and the controller is switched off before the
  // frame runs, so the next grab enables it again.
  h.TouchUp(glm::vec2{270, 480} + Travel(0.02f, 0.0f));
  drag->controllable = false;
  drag->SetEnabled(false);
  h.Step();

  grab();
  h.TouchDown({20, 900});
  h.Step();
  // The touch alone moves nothing: x keeps the 1.2 of the first grab, and the travel that follows
  // is added to it, 1.2 - 0.6 = 0.6.
  EXPECT_NEAR(indicator->transform().localPosition().x, 1.2f, 1e-3f);
  EXPECT_NEAR(indicator->transform().localPosition().y, 1.0f, 1e-3f);
  h.TouchMove(glm::vec2{20, 900} + Travel(-0.01f, 0.01f));
  h.Step();
  EXPECT_NEAR(indicator->transform().localPosition().x, 0.6f, 1e-3f);
  EXPECT_NEAR(indicator->transform().localPosition().y, 1.6f, 1e-3f);
}

// A holder may hand over a new indicator while the controller is still enabled and live (the
// thing it held broke in the hand): the new one is captured where it is, it does not jump.
TEST_F(DragWorld, ANewIndicatorWithoutADisableIsCapturedAnew) {
  DragController* drag = Settle();
  sky::GameObject* first = h.Create("First", platformObject);
  sky::GameObject* second = h.Create("Second", platformObject);
  first->transform().SetLocalPosition({0, 1, 8});
  second->transform().SetLocalPosition({-2, 3, 8});
  drag->indicatorChild = first;
  drag->SetStartZ();
  drag->SetEnabled(true);
  drag->controllable = true;
  h.TouchDown({270, 480});
  h.Step();
  // Kept in a variable because the finger stays down across the swap, and the later move has to
  // continue from this point.
  glm::vec2 finger = glm::vec2{270, 480} + Travel(0.02f, 0.0f);
  h.TouchMove(finger);
  h.Step();
  ASSERT_NEAR(first->transform().localPosition().x, 1.2f, 1e-3f);

  // No disable and no new touch here. The finger is already 0.02 of a width from where it went
  // down; carried over to the second indicator, that would shift it from -2 to -0.8.
  drag->indicatorChild = second;
  drag->SetStartZ();
  h.Step();
  EXPECT_EQ(second->transform().localPosition(), glm::vec3(-2, 3, 8));
  h.TouchMove(finger + Travel(0.01f, 0.0f));
  h.Step();
  // Only the travel since the swap counts, -2 + 0.6 = -1.4, and the first indicator stays where it
  // was left.
  EXPECT_NEAR(second->transform().localPosition().x, -1.4f, 1e-3f);
  EXPECT_NEAR(first->transform().localPosition().x, 1.2f, 1e-3f);
}

TEST_F(DragWorld, NothingMovesWithoutFourMarkersOrWithItsIndicatorGone) {
  DragController* drag = Settle();
  sky::GameObject* unbounded = h.Create("Unbounded");
  DragController* bare = unbounded->AddComponent<DragController>();
  // Two of the four markers, set before the controller's first frame, so it never has a full range
  // to move in.
  bare->SetLimits({platform->limits[0], platform->limits[1]});
  h.Step();
  sky::GameObject* a = h.Create("A", platformObject);
  sky::GameObject* b = h.Create("B", platformObject);
  // Both controllers are live under the same finger, so one touch covers both cases.
  for (auto [controller, indicator] : {std::pair{bare, a}, std::pair{drag, b}}) {
    indicator->transform().SetLocalPosition({0, 1, 8});
    controller->indicatorChild = indicator;
    controller->SetEnabled(true);
    controller->controllable = true;
  }
  h.TouchDown({270, 480});
  h.Step();
  // Destroyed between touch and move, while its controller is holding it: the next frames must run
  // without the indicator, and the controller's reference must read as empty afterwards.
  h.scene().Destroy(b);
  h.TouchMove(glm::vec2{270, 480} + Travel(0.02f, 0.02f));
  h.Step(2);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0, 1, 8));
  EXPECT_FALSE(drag->indicatorChild);
}

TEST_F(DragWorld, WhileDraggingTheControllerStaysLevelAndTheHolderTakesItsYaw) {
  DragController* drag = Settle();
  // Has to exist before SetEnabled and the first step below, since the lookup happens in the
  // controller's start.
  sky::GameObject* holder = h.Create("HolderPlayer");  // found when the controller first starts
  // A turned platform makes the levelling visible: its 20 degrees, about 0.35 rad, show in the
  // controller's world rotation until the drag takes hold, hence the 0.1 bound below.
  platformObject->transform().SetEulerAngles({0.0f, 20.0f, 0.0f});
  drag->FollowRotate = false;
  drag->rotateAngleY = 30.0f;
  sky::GameObject* indicator = h.Create("Indicator", platformObject);
  indicator->transform().SetLocalPosition({0, 1, 8});
  drag->indicatorChild = indicator;
  drag->SetEnabled(true);
  h.TouchDown({270, 480});
  h.Step();
  EXPECT_GT(glm::angle(drag->transform().rotation()), 0.1f) << "nothing happens before the wrap";

  drag->controllable = true;
  h.Step();
  EXPECT_EQ(drag->parentChild.get(), holder);
  EXPECT_NEAR(glm::angle(drag->transform().rotation()), 0.0f, 1e-4f);
  // The holder ends at the 30 degrees of rotateAngleY, without the platform's 20 added.
  EXPECT_NEAR(holder->transform().eulerAngles().y, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace game::testing
