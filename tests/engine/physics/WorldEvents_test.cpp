// Contact and trigger events of the physics world: each begin and end reported exactly once.

#include <functional>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/WorldFixture.h"

namespace sky::test {
namespace {

// Rows give the four totals in declaration order, so {1, 0, 0, 0} means one contact begin and
// nothing else. Comparing all four makes a stray event of another kind fail the row too.
struct Counts {
  int contactBegins = 0, contactEnds = 0, triggerBegins = 0, triggerEnds = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
};

// GoogleTest finds this through the namespace of Counts and prints a mismatch as, say, {contact
// 1/0, trigger 0/0}.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "{contact " << c.contactBegins << "/" << c.contactEnds << ", trigger "
             << c.triggerBegins << "/" << c.triggerEnds << "}";
}

// Counts the events that involve one watched shape.
struct Probe {
  ShapeId watched;
  Counts counts;
  ContactBeginEvent lastBegin;

  // Adds the world's current event lists to the running totals, so it must run exactly once after
  // each step: a second read of the same step would count its events twice.
  void Read(const PhysicsWorld& w) {
    // The watched shape can be reported on either side of a pair.
    auto mine = [&](ShapeId a, ShapeId b) { return a == watched || b == watched; };
    for (const ContactBeginEvent& e : w.ContactBegins()) {
      if (!mine(e.a, e.b)) continue;
      ++counts.contactBegins;
      lastBegin = e;
    }
    // The bool adds 0 or 1.
    for (const ShapePairEvent& e : w.ContactEnds()) counts.contactEnds += mine(e.a, e.b);
    for (const ShapePairEvent& e : w.TriggerBegins()) counts.triggerBegins += mine(e.a, e.b);
    for (const ShapePairEvent& e : w.TriggerEnds()) counts.triggerEnds += mine(e.a, e.b);
  }
};

class EventTest : public WorldTest {
 public:
  Probe probe;
  // Steps and reads in lockstep. The callback runs before its step, so a kinematic target set
  // there is in place when that step starts. Totals carry over from one Run to the next within a
  // test.
  void Run(int steps, const std::function<void(int)>& beforeStep = {}) {
    for (int i = 0; i < steps; ++i) {
      // Calling an empty std::function throws, so the default argument has to be skipped.
      if (beforeStep) beforeStep(i);
      world.Step(kStep);
      probe.Read(world);
    }
  }
};

struct EventCase {
  const char* name;
  std::function<void(EventTest&)> run;
  Counts expected;
};

// One fresh world per table row.
class EventScene : public EventTest {
 public:
  // testing::Test leaves TestBody pure virtual; the empty override lets the table loop create the
  // fixture as a local object.
  void TestBody() override {}
};

const EventCase kCases[] = {
    {"BallRestsOnGroundWithoutFlicker",
     [](EventTest& t) {
       t.Ground();
       t.Ball({0, 2, 0}, 0.5f, false, 0, &t.probe.watched);
       t.Run(300);  // lands, bounces a little, settles and sleeps
     },
     {1, 0, 0, 0}},
    {"BallLiftedOffGroundEndsOnce",
     [](EventTest& t) {
       t.Ground();
       const BodyId ball = t.Ball({0, 0.5f, 0}, 0.5f, false, 0, &t.probe.watched);
       t.Run(20);
       // The ten steps after the jump last 0.2 s, in which the ball falls only about 0.2 units, so
       // it can't land again and add a second begin.
       t.world.SetPose(ball, Pose{{0, 10, 0}, {1, 0, 0, 0}});
       t.Run(10);
     },
     {1, 1, 0, 0}},
    {"BallFallsThroughTrigger",
     [](EventTest& t) {
       // Nothing lies under the trigger, so the ball falls out of it again: two seconds of free
       // fall cover about 19.6 units.
       t.probe.watched = t.StaticBox({0, 5, 0}, {1, 1, 1}, true);
       t.Ball({0, 9, 0});
       t.Run(100);
     },
     {0, 0, 1, 1}},
    {"KinematicPusherMeetsRestingBall",
     [](EventTest& t) {
       t.Ground();
       t.Ball({0, 0.5f, 0});
       BodyDef def;
       def.isKinematic = true;
       def.pose.position = {-3, 0.5f, 0};
       const BodyId pusher = t.world.CreateBody(def);
       t.probe.watched = t.world.CreateShape(pusher, ShapeDef{});
       // The pusher goes from x = -3 to 0 at 0.05 per step and reaches the ball's near side around
       // step 40. Its underside is level with the ground all the way, and that kinematic-static
       // pair must stay silent or the count would be 2.
       t.Run(60, [&](int i) {
         t.world.MoveKinematic(pusher, Pose{{-3.0f + 0.05f * float(i + 1), 0.5f, 0}, {1, 0, 0, 0}});
       });
     },
     {1, 0, 0, 0}},
    {"KinematicTriggerSweepsPastStaticBox",
     [](EventTest& t) {
       t.StaticBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
       BodyDef def;
       def.isKinematic = true;
       def.pose.position = {-3, 0, 0};
       const BodyId carrier = t.world.CreateBody(def);
       ShapeDef trigger;
       trigger.isTrigger = true;
       t.probe.watched = t.world.CreateShape(carrier, trigger);
       // Sixty steps of 0.1 carry the trigger from x = -3 to 3, right across the box, so both the
       // begin and the end fall inside the run.
       t.Run(60, [&](int i) {
         t.world.MoveKinematic(carrier, Pose{{-3.0f + 0.1f * float(i + 1), 0, 0}, {1, 0, 0, 0}});
       });
     },
     {0, 0, 1, 1}},
    {"StaticTriggerOverStaticBoxIsSilent",
     [](EventTest& t) {
       t.StaticBox({0, 0, 0}, {1, 1, 1});
       t.probe.watched = t.StaticBox({0, 0.5f, 0}, {1, 1, 1}, true);
       t.Run(20);
     },
     {0, 0, 0, 0}},
    {"KinematicSolidThroughStaticBoxIsSilent",
     [](EventTest& t) {
       t.probe.watched = t.StaticBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
       BodyDef def;
       def.isKinematic = true;
       def.pose.position = {-3, 0, 0};
       const BodyId mover = t.world.CreateBody(def);
       t.world.CreateShape(mover, ShapeDef{});
       // The same sweep as the trigger row above, but with a solid shape: a kinematic body against
       // a static one gives no contact events.
       t.Run(60, [&](int i) {
         t.world.MoveKinematic(mover, Pose{{-3.0f + 0.1f * float(i + 1), 0, 0}, {1, 0, 0, 0}});
       });
     },
     {0, 0, 0, 0}},
    {"TriggerOnDynamicBodyEntersStaticTrigger",
     [](EventTest& t) {
       t.StaticBox({0, 0, 0}, {1, 1, 1}, true);
       BodyDef def;
       def.pose.position = {0, 6, 0};
       const BodyId faller = t.world.CreateBody(def);
       t.world.CreateShape(faller, ShapeDef{});
       ShapeDef sensor;
       sensor.isTrigger = true;
       sensor.type = ShapeType::Sphere;
       sensor.radius = 0.3f;
       sensor.local.position = {0, 1, 0};
       // Only the sensor is watched. The body's solid box crosses the static trigger as well, and
       // that pair must not be counted here.
       t.probe.watched = t.world.CreateShape(faller, sensor);
       t.Run(100);
     },
     {0, 0, 1, 1}},
};

TEST(WorldEvents, EachBeginAndEndOnce) {
  for (const EventCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EventScene t;
    c.run(t);
    EXPECT_EQ(t.probe.counts, c.expected) << c.name;
  }
}

// The tracker reuses the last step's sort while the same pairs come in the same order: a step
// in that order, one in another order and one with a pair gone must all diff as a fresh sort.
TEST(ContactTrackerSteps, SameOrderReusedOtherOrderSortedGonePairEnds) {
  const ShapeId a{1, 1}, b{2, 1}, c{3, 1}, d{4, 1};
  // The distance is copied into the point, so point.x later tells which sample the tracker kept.
  auto sample = [](ShapeId x, ShapeId y, float distance) {
    return ContactSample{x, y, glm::vec3(distance), {0, 1, 0}, distance, false};
  };
  struct StepCase {
    const char* name;
    std::vector<ContactSample> samples;
    size_t began, ended;
    float nearestOfAB;  // the point kept for the pair a-b (its x = the nearest distance)
  };
  // The rows share one tracker, so each is compared with the row before it and their order
  // matters. In the first, b-a and a-b are the same pair, so three samples give two begins, and
  // the smaller distance, 0 rather than 0.005, is kept.
  const StepCase steps[] = {
      {"first contact", {sample(c, d, 0.0f), sample(b, a, 0.005f), sample(a, b, 0.0f)}, 2, 0, 0.0f},
      {"same order, new distances",
       {sample(c, d, 0.0f), sample(b, a, -0.01f), sample(a, b, 0.0f)},
       0,
       0,
       -0.01f},
      {"other order", {sample(a, b, 0.0f), sample(c, d, 0.0f), sample(b, a, -0.02f)}, 0, 0, -0.02f},
      {"c-d gone", {sample(a, b, 0.0f), sample(b, a, -0.02f)}, 0, 1, -0.02f},
  };
  ContactTracker tracker;
  tracker.Reserve(8);
  for (const StepCase& step : steps) {
    SCOPED_TRACE(step.name);
    tracker.BeginStep();
    for (const ContactSample& s : step.samples) tracker.Add(s);
    std::vector<TrackedPair> began, ended;
    tracker.EndStep(began, ended);
    EXPECT_EQ(began.size(), step.began);
    EXPECT_EQ(ended.size(), step.ended);
    // Stops here if nothing is live, because the next lines index the first element.
    ASSERT_FALSE(tracker.Live().empty());
    // The a-b pair comes first with a as its first side, even when c-d was added earlier and the
    // sample named b first.
    EXPECT_EQ(tracker.Live()[0].a, a);
    EXPECT_FLOAT_EQ(tracker.Live()[0].point.x, step.nearestOfAB);
  }
}

TEST_F(EventTest, ContactCarriesPointNormalAndImpactVelocity) {
  const ShapeId ground = Ground();
  Ball({0, 3, 0}, 0.5f, false, 0, &probe.watched);
  // The 2.5 unit fall takes about 0.71 s, or 36 steps; the rest of the 80 cover the landing, which
  // must not begin a second contact.
  Run(80);
  // Without a begin, lastBegin would still hold its default values and the checks below would mean
  // nothing.
  ASSERT_EQ(probe.counts.contactBegins, 1);
  const ContactBeginEvent& e = probe.lastBegin;
  // Normal from b to a: pointing up out of the ground when the ball is a, down otherwise.
  const float up = e.a == ground ? -1.0f : 1.0f;
  EXPECT_NEAR(e.normal.y * up, 1.0f, 1e-3f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.1f);  // halfway into the first step's overlap
  // Fell 2.5 units: about 7 units per second at impact, ball side minus ground side.
  const float ballDown = e.a == ground ? e.relativeVelocity.y : -e.relativeVelocity.y;
  EXPECT_GT(ballDown, 6.0f);
  EXPECT_LT(ballDown, 7.8f);
}

TEST_F(EventTest, DestroyedWhileInsideGetsNoEndAndOtherSideNeither) {
  const ShapeId trigger = StaticBox({0, 0, 0}, {2, 2, 2}, true);
  probe.watched = trigger;
  ShapeId ballShape;
  BodyDef def;
  // Without gravity the ball stays at the trigger's centre, so no end can come from it drifting
  // out.
  def.useGravity = false;
  const BodyId ball = world.CreateBody(def);
  ShapeDef sphere;
  sphere.type = ShapeType::Sphere;
  ballShape = world.CreateShape(ball, sphere);
  Run(5);
  ASSERT_EQ(probe.counts.triggerBegins, 1);
  world.DestroyBody(ball);
  EXPECT_FALSE(world.IsValid(ballShape));
  Run(5);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(probe.counts, (Counts{0, 0, 1, 0}));

  // A new body in the freed slot is a new pair: it begins again.
  const BodyId again = world.CreateBody(def);
  world.CreateShape(again, sphere);
  Run(5);
  EXPECT_EQ(probe.counts, (Counts{0, 0, 2, 0}));
}

TEST_F(EventTest, ShapeRemovedAndReaddedWhileInsideBeginsAgain) {
  // Disabling a collider removes its shape; enabling it again creates a new one.
  Ground();
  ShapeDef sphere;
  sphere.type = ShapeType::Sphere;
  BodyDef def;
  def.pose.position = {0, 0.5f, 0};
  const BodyId ball = world.CreateBody(def);
  probe.watched = world.CreateShape(ball, sphere);
  Run(10);
  // The probe keeps the old id during the next three steps, so an end reported for the removed
  // shape would still be counted.
  world.DestroyShape(probe.watched);
  Run(3);
  EXPECT_EQ(probe.counts, (Counts{1, 0, 0, 0}));
  // The new shape has its own id; the probe must follow it or the second begin would be missed.
  probe.watched = world.CreateShape(ball, sphere);
  Run(10);
  EXPECT_EQ(probe.counts, (Counts{2, 0, 0, 0}));
}

TEST_F(EventTest, IgnoredLayersPassThroughAndEndLiveContacts) {
  Ground(0.0f, {20, 0.5f, 20}, 8);
  const BodyId ball = Ball({0, 0.5f, 0}, 0.5f, false, 3, &probe.watched);
  Run(10);
  ASSERT_EQ(probe.counts.contactBegins, 1);
  // The contact is live at this point, so switching the pair off has to end it once. The 30 steps
  // then drop the ball about 1.8 units, from 0.5 to below -1.
  world.SetLayerCollision(3, 8, false);
  Run(30);
  EXPECT_EQ(probe.counts.contactEnds, 1);
  EXPECT_LT(world.GetPose(ball).position.y, -1.0f);  // fell through

  // The layers are named in the opposite order from the call that switched them off; the pair is
  // the same either way round.
  world.SetLayerCollision(8, 3, true);
  world.SetPose(ball, Pose{{0, 2, 0}, {1, 0, 0, 0}});
  // The second drop starts from rest, whatever speed the first fall left. It covers 1.5 units in
  // about 28 steps, well within the 60 that follow.
  world.SetLinearVelocity(ball, glm::vec3(0.0f));
  Run(60);
  EXPECT_EQ(probe.counts.contactBegins, 2);
  EXPECT_GT(world.GetPose(ball).position.y, 0.4f);
}

}  // namespace
}  // namespace sky::test
