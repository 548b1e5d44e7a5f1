// Contact and trigger callbacks on components: each begin and end exactly once, on both objects,
// and nothing more for an object that left the world while inside.

#include <functional>

#include "engine/physics/SceneFixture.h"

namespace sky::test {
namespace {

// Counts for one direction, in the order the rows below fill them: enters, exits, triggerEnters,
// triggerExits. `{0, 0, 2, 0}` therefore means two trigger enters and nothing else. The defaulted
// comparison lets EXPECT_EQ check all four at once.
struct Seen {
  int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// gtest finds this through the argument's namespace and prints readable counts when a row fails.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{contact " << s.enters << "/" << s.exits << ", trigger " << s.triggerEnters << "/"
             << s.triggerExits << "}";
}

// What `log` saw of the object named `other`.
Seen SeenOf(const EventLog& log, const std::string& other) {
  // Uses find because the log is const and operator[] would insert; a name that never came up
  // counts as 0.
  auto at = [&](const std::map<std::string, int>& m) {
    auto it = m.find(other);
    return it == m.end() ? 0 : it->second;
  };
  return {at(log.enters), at(log.exits), at(log.triggerEnters), at(log.triggerExits)};
}

// Each row builds "A" and "B", runs, and expects what A saw of B and B saw of A.
struct Row {
  const char* name;
  std::function<void(PhysicsScene&)> run;
  Seen aSawB, bSawA;
};

// gtest's Test leaves TestBody pure virtual, so this empty override is what allows a fixture to be
// built as a plain local, one per row.
class Scenario : public PhysicsScene {
 public:
  void TestBody() override {}
};

const Row kRows[] = {
    {"dynamic ball through a static trigger",
     [](PhysicsScene& t) {
       // The trigger spans y 2 to 4. The ball starts with its underside at 6.5 and is out once its
       // centre falls below 1.5, so the run must cover both the enter and the exit.
       t.Log(t.StaticBox("A", {0, 3, 0}, {2, 2, 2}, true));
       t.Log(t.Ball("B", {0, 7, 0}));
       t.h.StepSeconds(2.0);
     },
     {0, 0, 1, 1},
     {0, 0, 1, 1}},
    {"dynamic ball lands on a static box and rests",
     [](PhysicsScene& t) {
       // The top face lies at y = 0, so the ball comes to rest with its centre near 0.5. Zero
       // exits means that lying still does not end the contact.
       t.Log(t.StaticBox("A", {0, -0.5f, 0}, {20, 1, 20}));
       t.Log(t.Ball("B", {0, 2, 0}));
       t.h.StepSeconds(4.0);
     },
     {1, 0, 0, 0},
     {1, 0, 0, 0}},
    {"kinematic pusher moved by its transform taps a dynamic ball and backs off",
     [](PhysicsScene& t) {
       // The ground is not logged, and its contacts with A and B are kept under "Ground", so they
       // do not disturb the counts compared here.
       t.Ground();
       t.Log(t.Ball("B", {0, 0.5f, 0}));
       GameObject* a = t.Ball("A", {-3, 0.5f, 0}, 0.5f, true);
       t.Log(a);
       for (int i = 0; i < 84; ++i) {
         // Forty-two moves of 0.05 take A from x = -3 to -0.9, where the radii, 1.0 together,
         // overlap B at the origin; the other 42 take it back to -3.
         a->transform().Translate({i < 42 ? 0.05f : -0.05f, 0, 0});  // overlaps 0.1 at most
         t.h.Step();
       }
     },
     {1, 1, 0, 0},
     {1, 1, 0, 0}},
    {"kinematic body through a static box reports nothing",
     [](PhysicsScene& t) {
       t.Log(t.StaticBox("A", {0, 0, 0}, {1, 1, 1}));
       GameObject* b = t.Ball("B", {-3, 0, 0}, 0.5f, true);
       t.Log(b);
       for (int i = 0; i < 60; ++i) {
         // Sixty moves of 0.1 carry B from x = -3 to 3, right through the box. Neither side is
         // dynamic, so no contact is expected.
         b->transform().Translate({0.1f, 0, 0});
         t.h.Step();
       }
     },
     {0, 0, 0, 0},
     {0, 0, 0, 0}},
    {"disabled while inside a trigger: no exit, and a new enter when back",
     [](PhysicsScene& t) {
       t.Log(t.StaticBox("A", {0, 0, 0}, {4, 4, 4}, true));
       GameObject* b = t.Ball("B", {0, 0, 0});
       b->GetComponent<RigidBody>()->useGravity = false;
       t.Log(b);
       t.h.Step(5);
       // Without gravity the ball stays at the zone's centre. The first five steps give one enter,
       // deactivating gives no exit, and reactivating gives the second enter, hence 2 and 0.
       b->SetActive(false);
       t.h.Step(5);
       b->SetActive(true);
       t.h.Step(5);
     },
     {0, 0, 2, 0},
     {0, 0, 2, 0}},
    {"collider disabled while resting on a box: no exit",
     [](PhysicsScene& t) {
       t.Log(t.StaticBox("A", {0, -0.5f, 0}, {20, 1, 20}));
       GameObject* b = t.Ball("B", {0, 0.5f, 0});
       t.Log(b);
       t.h.Step(10);
       // The ball starts just touching the box, so the ten steps before this record the enter.
       // Only the collider goes; the object and its log stay for the check.
       b->GetComponent<Collider>()->SetEnabled(false);
       t.h.Step(10);
     },
     {1, 0, 0, 0},
     {1, 0, 0, 0}},
};

TEST(SceneEvents, EachBeginAndEndOnceOnBothObjects) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    // A new fixture per row keeps bodies and counts from leaking into the next. Rows must leave
    // "A" and "B" in the scene with logs attached, since both are looked up by name after the run.
    Scenario t;
    r.run(t);
    GameObject* a = t.h.scene().Find("A");
    GameObject* b = t.h.scene().Find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(SeenOf(*a->GetComponent<EventLog>(), "B"), r.aSawB);
    EXPECT_EQ(SeenOf(*b->GetComponent<EventLog>(), "A"), r.bSawA);
  }
}

TEST_F(PhysicsScene, DestroyedInsideATriggerLeavesWithoutEvents) {
  EventLog* zone = Log(StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true));
  GameObject* ball = Ball("Ball", {0, 0, 0});
  ball->GetComponent<RigidBody>()->useGravity = false;
  h.Step(5);
  ASSERT_EQ(zone->triggerEnters["Ball"], 1);
  Destroy(ball);
  h.Step(10);
  // The total covers all four maps, so 1 means that the enter already seen is still the sole event
  // after the ball is gone.
  EXPECT_EQ(zone->Total(), 1);
  EXPECT_EQ(physics.world().BodyCount(), 0);
  // The zone has a collider but no RigidBody, so it counts as a shape and not as a body.
  EXPECT_EQ(physics.world().ShapeCount(), 1);
}

TEST_F(PhysicsScene, ChildColliderEventsReachTheColliderAndTheBodyObjects) {
  EventLog* ground = Log(Ground());
  GameObject* body = h.Create("Body");
  body->transform().SetPosition({0, 2, 0});
  body->AddComponent<RigidBody>();
  GameObject* foot = h.Create("Foot", body);
  foot->transform().SetLocalPosition({0, -0.5f, 0});
  // Foot has no RigidBody of its own, so its collider belongs to Body's. Its underside starts at 2
  // - 0.5 - 0.25 = 1.25 above the ground.
  Collider* c = foot->AddComponent<Collider>();
  c->shape = ColliderShape::Sphere;
  c->radius = 0.25f;
  EventLog* onBody = Log(body);
  EventLog* onFoot = Log(foot);
  h.StepSeconds(2.0);

  EXPECT_EQ(onFoot->enters["Ground"], 1);
  EXPECT_EQ(onBody->enters["Ground"], 1);
  // The ground's event names the object holding the collider, Foot, while its rigidbody and
  // transform fields lead to Body.
  EXPECT_EQ(ground->enters["Foot"], 1);
  // The ground is told which body hit it, and the point and normal face the right way.
  EXPECT_EQ(ground->lastEnter.rigidbody.get(), body->GetComponent<RigidBody>());
  EXPECT_EQ(ground->lastEnter.transform.get(), &body->transform());
  // The normal points towards the object that receives the event: up for the foot, down for the
  // ground.
  EXPECT_GT(onFoot->lastEnter.contact.normal.y, 0.99f);
  EXPECT_LT(ground->lastEnter.contact.normal.y, -0.99f);
  EXPECT_LT(onFoot->lastEnter.relativeVelocity.y, -3.0f);  // falling onto it
  EXPECT_EQ(c->attachedRigidbody(), body->GetComponent<RigidBody>());
}

TEST_F(PhysicsScene, TriggerOnAChildOfABodyTellsBothObjects) {
  EventLog* zone = Log(StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true));
  GameObject* body = h.Create("Body");
  body->transform().SetPosition({0, 4, 0});
  body->AddComponent<RigidBody>();
  AddBox(body, {0.5f, 0.5f, 0.5f});
  GameObject* sensor = h.Create("Sensor", body);
  Collider* s = AddBox(sensor, {0.2f, 0.2f, 0.2f}, true);
  // AddBox serves here for its trigger flag; the shape is switched to a sphere before the first
  // step.
  s->shape = ColliderShape::Sphere;
  s->radius = 0.2f;
  EventLog* onBody = Log(body);
  EventLog* onSensor = Log(sensor);
  h.StepSeconds(2.0);
  EXPECT_EQ(zone->triggerEnters["Body"], 1);
  EXPECT_EQ(zone->triggerEnters["Sensor"], 1);
  EXPECT_EQ(onSensor->triggerEnters["Zone"], 1);
  EXPECT_EQ(onBody->triggerEnters["Zone"], 2);  // its own collider and its sensor
  EXPECT_EQ(onBody->triggerExits["Zone"], 2);
}

TEST_F(PhysicsScene, HandlersMayDestroyAndCreateDuringDispatch) {
  // Each ball that lands is destroyed and replaced by a new one higher up, from the callback.
  class Respawner : public Component {
   public:
    int landings = 0;
    void OnCollisionEnter(const Collision& c) override {
      ++landings;
      GameObject* other = c.gameObject.get();
      other->SetActive(false);
      Destroy(other);
      // Landings 1 and 2 each make a replacement and the third makes none, so the run ends with
      // three landings and no bodies.
      if (landings < 3) {
        GameObject* next = Scene::Current()->CreateGameObject("Ball");
        next->transform().SetPosition({0, 2, 0});
        next->AddComponent<RigidBody>();
        Collider* col = next->AddComponent<Collider>();
        col->shape = ColliderShape::Sphere;
      }
    }
  };
  GameObject* ground = Ground();
  Respawner* r = ground->AddComponent<Respawner>();
  Ball("Ball", {0, 2, 0});
  h.StepSeconds(4.0);
  EXPECT_EQ(r->landings, 3);
  EXPECT_EQ(physics.world().BodyCount(), 0);
}

}  // namespace
}  // namespace sky::test
