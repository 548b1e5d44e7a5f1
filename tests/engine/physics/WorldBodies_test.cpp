// Bodies and shapes: force modes, freezing, drag, sleep, interpolation, mesh shapes, bad setups.

#include "engine/core/Log.h"
#include "engine/physics/WorldFixture.h"

namespace sky::test {
namespace {

BodyId Floating(PhysicsWorld& world, float mass = 2.0f) {
  BodyDef def;
  def.mass = mass;
  def.useGravity = false;
  def.angularDrag = 0.0f;
  const BodyId id = world.CreateBody(def);
  world.CreateShape(id, ShapeDef{});
  return id;
}

TEST(WorldBodies, ForceModesChangeVelocityAsDocumented) {
  struct Row {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step of (10, 0, 0) on 2 kg
  };
  const Row rows[] = {{ForceMode::Force, 0.1f},
                      {ForceMode::Acceleration, 0.2f},
                      {ForceMode::Impulse, 5.0f},
                      {ForceMode::VelocityChange, 10.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.mode));
    PhysicsWorld world;
    const BodyId body = Floating(world);
    world.AddForce(body, {10, 0, 0}, r.mode);
    world.Step(kStep);
    EXPECT_NEAR(world.GetLinearVelocity(body).x, r.expectedSpeed, 1e-4f);
    world.Step(kStep);  // continuous forces last one step only
    EXPECT_NEAR(world.GetLinearVelocity(body).x, r.expectedSpeed, 1e-4f);
  }
}

TEST(WorldBodies, ForceAtAnOffsetPointAlsoTurnsTheBody) {
  PhysicsWorld world;
  const BodyId body = Floating(world);
  world.AddForceAtPosition(body, {0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  world.Step(kStep);
  EXPECT_NEAR(world.GetLinearVelocity(body).z, 0.5f, 1e-4f);
  EXPECT_LT(world.GetAngularVelocity(body).y, -0.1f);  // x cross z points down y

  const BodyId spinner = Floating(world);
  world.AddTorque(spinner, {0, 3, 0}, ForceMode::VelocityChange);
  world.Step(kStep);
  EXPECT_NEAR(world.GetAngularVelocity(spinner).y, 3.0f, 1e-3f);
}

TEST(WorldBodies, FrozenAxesDoNotMove) {
  PhysicsWorld world;
  BodyDef def;
  def.constraints = kFreezePositionX | kFreezeRotation;
  const BodyId body = world.CreateBody(def);
  world.CreateShape(body, ShapeDef{});
  world.AddForceAtPosition(body, {5, 0, 5}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  const Pose p = world.GetPose(body);
  EXPECT_EQ(p.position.x, 0.0f);
  EXPECT_GT(p.position.z, 0.1f);
  EXPECT_LT(p.position.y, -0.1f);  // gravity still pulls
  EXPECT_NEAR(std::abs(p.rotation.w), 1.0f, 1e-6f);
}

TEST(WorldBodies, DragSlowsByTheDocumentedRate) {
  PhysicsWorld world;
  BodyDef def;
  def.useGravity = false;
  def.drag = 1.0f;
  def.linearVelocity = {10, 0, 0};
  const BodyId body = world.CreateBody(def);
  for (int i = 0; i < 50; ++i) world.Step(kStep);
  EXPECT_NEAR(world.GetLinearVelocity(body).x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.01f);
}

TEST_F(WorldTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  BodyDef def;
  def.useGravity = false;
  def.linearVelocity = {1, 0, 0};
  const BodyId body = world.CreateBody(def);
  Steps(3);
  const float before = world.GetInterpolatedPose(body, 0.0f).position.x;
  const float after = world.GetInterpolatedPose(body, 1.0f).position.x;
  EXPECT_NEAR(after - before, 0.02f, 1e-5f);
  EXPECT_NEAR(world.GetInterpolatedPose(body, 0.5f).position.x, before + 0.01f, 1e-5f);
  // A teleport is not smeared across the jump.
  world.SetPose(body, Pose{{9, 0, 0}, {1, 0, 0, 0}});
  EXPECT_EQ(world.GetInterpolatedPose(body, 0.0f).position.x, 9.0f);
}

TEST_F(WorldTest, RestingBodyFallsAsleepAndWakesOnAPush) {
  Ground();
  const BodyId box = world.CreateBody(BodyDef{.pose = {{0, 0.5f, 0}, {1, 0, 0, 0}}});
  world.CreateShape(box, ShapeDef{});
  Steps(200);  // still for more than Bullet's two seconds
  EXPECT_TRUE(world.IsSleeping(box));
  world.AddForce(box, {0, 0, 300}, ForceMode::Impulse);
  EXPECT_FALSE(world.IsSleeping(box));
  Steps(5);
  EXPECT_GT(world.GetPose(box).position.z, 0.1f);
}

TEST(WorldBodies, SleepSpeedsArePerBody) {
  // Drifting at 1 unit per second, above the world's sleep speed.
  struct Row {
    float linear, angular;  // the body's own; 0 takes the world's
    bool asleep;
  };
  const Row rows[] = {
      {0.0f, 0.0f, false}, {1.6f, 2.5f, true}, {0.8f, 0.0f, false}, {1.2f, 0.0f, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.linear);
    PhysicsWorld world;
    const BodyId body = Floating(world);
    world.SetLinearVelocity(body, {1, 0, 0});
    world.SetSleepThresholds(body, r.linear, r.angular);
    for (int i = 0; i < 150; ++i) world.Step(kStep);
    EXPECT_EQ(world.IsSleeping(body), r.asleep);
  }
}

TEST_F(WorldTest, MovingTheGroundWakesWhatSleepsOnIt) {
  const ShapeId ground = Ground();
  const BodyId box = world.CreateBody(BodyDef{.pose = {{0, 0.5f, 0}, {1, 0, 0, 0}}});
  world.CreateShape(box, ShapeDef{});
  Steps(200);
  ASSERT_TRUE(world.IsSleeping(box));
  world.SetShapeLocalPose(ground, Pose{{0, -3.5f, 0}, {1, 0, 0, 0}});  // drops away
  Steps(60);
  EXPECT_NEAR(world.GetPose(box).position.y, -2.5f, 0.05f);
}

TEST_F(WorldTest, OffsetShapeMovesTheCentreOfMass) {
  // A capsule hanging half a unit below the object's origin, pinned there to the world: gravity
  // acts at the capsule, so a push makes it swing and come back under the pin.
  BodyDef def;
  def.pose.position = {0, 5, 0};
  const BodyId limb = world.CreateBody(def);
  ShapeDef capsule;
  capsule.type = ShapeType::Capsule;
  capsule.radius = 0.1f;
  capsule.height = 1.0f;
  capsule.local.position = {0, -0.5f, 0};
  world.CreateShape(limb, capsule);
  EXPECT_NEAR(world.GetCenterOfMass(limb).y, 4.5f, 1e-5f);
  JointDef pin;
  pin.body = limb;
  pin.xMotion = pin.yMotion = pin.zMotion = JointMotion::Locked;
  world.CreateJoint(pin);
  world.AddForceAtPosition(limb, {2, 0, 0}, {0, 4, 0}, ForceMode::Impulse);
  float widest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    world.Step(kStep);
    widest = std::max(widest, world.GetCenterOfMass(limb).x);
  }
  EXPECT_GT(widest, 0.1f);
  EXPECT_NEAR(world.GetPose(limb).position.y, 5.0f, 0.02f);  // the pin holds the origin
}

TEST_F(WorldTest, StaticTriangleMeshHoldsABallAndBadTrianglesAreReported) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  mesh->indices = {0, 2, 1, 0, 3, 2, 0, 1, 9};  // the last triangle points past the vertices
  ShapeDef floor;
  floor.type = ShapeType::TriangleMesh;
  floor.mesh = mesh;
  LogCapture log;
  world.CreateShape({}, floor);
  EXPECT_EQ(log.Count(LogLevel::Error, "past its 4 vertices"), 1);
  const BodyId ball = Ball({0, 2, 0}, 0.3f);
  Steps(100);
  EXPECT_NEAR(world.GetPose(ball).position.y, 0.3f, 0.05f);

  // The second user of the same data reuses the built tree and reports nothing new.
  floor.local.position = {0, -3, 0};
  world.CreateShape({}, floor);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(WorldTest, BadSetupsAreReportedAndReplacedByDefaults) {
  LogCapture log;
  BodyDef heavy;
  heavy.mass = -3.0f;
  const BodyId body = world.CreateBody(heavy);
  EXPECT_EQ(world.GetMass(body), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "mass -3"), 1);

  ShapeDef flat;
  flat.halfExtents = {1, 0, 1};
  const ShapeId box = world.CreateShape(body, flat);
  EXPECT_EQ(world.GetShapeDef(box)->halfExtents, glm::vec3(0.5f));
  EXPECT_EQ(log.Count(LogLevel::Error, "half extents"), 1);

  ShapeDef moving;
  moving.type = ShapeType::TriangleMesh;
  moving.mesh = std::make_shared<CollisionMesh>(
      CollisionMesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2}});
  const ShapeId hull = world.CreateShape(body, moving);
  EXPECT_EQ(world.GetShapeDef(hull)->type, ShapeType::ConvexMesh);
  EXPECT_EQ(log.Count(LogLevel::Error, "convex hull"), 1);

  world.DestroyBody(body);
  EXPECT_FALSE(world.CreateShape(body, ShapeDef{}));
  EXPECT_EQ(log.Count(LogLevel::Error, "destroyed body"), 1);
  EXPECT_EQ(world.ShapeCount(), 0);
}

TEST_F(WorldTest, StaleHandlesAreIgnored) {
  const BodyId first = Ball({0, 0, 0});
  world.DestroyBody(first);
  const BodyId second = Ball({3, 0, 0});
  EXPECT_EQ(first.index, second.index);  // the slot is reused under a new generation
  EXPECT_FALSE(world.IsValid(first));
  world.SetPose(first, Pose{{100, 0, 0}, {1, 0, 0, 0}});
  world.AddForce(first, {1000, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(world.GetPose(second).position.x, 3.0f);
  EXPECT_EQ(world.GetLinearVelocity(second).x, 0.0f);
}

// A batch changes when a body is rebuilt, never what it becomes: a body and shapes made or
// destroyed in one leave it as plain calls would, and a body destroyed inside one takes its shapes
// along.
TEST(WorldBodies, ShapeBatchEndsWithTheBodyPlainCallsWouldGive) {
  struct Case {
    const char* name;
    bool destroyOne;  // of the three boxes, the one at +x goes again
  } cases[] = {{"three made", false}, {"three made, one destroyed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 spin[2];
    glm::vec3 centre[2];
    for (int batched = 0; batched < 2; ++batched) {
      PhysicsWorld world;
      BodyDef def;
      def.useGravity = false;
      if (batched) world.BeginShapeBatch();  // the body too joins the world at its end
      const BodyId body = world.CreateBody(def);
      ShapeId made[3];
      for (int i = 0; i < 3; ++i) {
        ShapeDef box;
        box.local.position = {static_cast<float>(i), 0.0f, 0.0f};
        made[i] = world.CreateShape(body, box);
      }
      if (c.destroyOne) world.DestroyShape(made[2]);
      if (batched) world.EndShapeBatch();
      centre[batched] = world.GetCenterOfMass(body);
      world.AddForceAtPosition(body, {0, 0, 1}, {0, 0, 0}, ForceMode::Impulse);
      world.Step(kStep);
      spin[batched] = world.GetAngularVelocity(body);
    }
    EXPECT_NEAR(centre[1].x, c.destroyOne ? 0.5f : 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(centre[0], centre[1]), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(spin[0], spin[1]), 0.0f, 1e-5f);
    EXPECT_GT(glm::length(spin[1]), 0.01f);  // pushed off its centre, so it turns
  }
}

TEST(WorldBodies, BodyDestroyedInsideAShapeBatchIsNotRebuilt) {
  PhysicsWorld world;
  const BodyId body = Floating(world);
  const ShapeId second = world.CreateShape(body, ShapeDef{});
  world.BeginShapeBatch();
  world.DestroyShape(second);
  world.DestroyBody(body);
  const BodyId next = Floating(world);  // may take the dead body's record
  world.EndShapeBatch();
  world.Step(kStep);
  EXPECT_FALSE(world.IsValid(body));
  EXPECT_TRUE(world.IsValid(next));
  EXPECT_EQ(world.GetMass(next), 2.0f);
}

}  // namespace
}  // namespace sky::test
