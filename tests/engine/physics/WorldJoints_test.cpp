// Configurable joints: a body hanging from a moving handle, drive targets and force caps, and a
// connected body that is set, cleared or destroyed at run time.

#include <cmath>

#include "engine/physics/WorldFixture.h"

namespace sky::test {
namespace {

// A kinematic handle with a joint that holds a dynamic capsule (a limb) by its centre.
struct HandleRig {
  PhysicsWorld world;
  BodyId handle, limb;
  JointId joint;

  void Build(const JointDef& setup, glm::vec3 at = {0, 5, 0}) {
    BodyDef h;
    h.isKinematic = true;
    h.pose.position = at;
    handle = world.CreateBody(h);
    BodyDef l;
    l.mass = 2.0f;
    l.pose.position = at;
    limb = world.CreateBody(l);
    ShapeDef capsule;
    capsule.type = ShapeType::Capsule;
    capsule.radius = 0.15f;
    capsule.height = 0.8f;
    world.CreateShape(limb, capsule);
    JointDef def = setup;
    def.body = handle;
    def.connectedBody = limb;
    joint = world.CreateJoint(def);
    EXPECT_TRUE(world.IsValid(joint));
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }

  // Moves the handle along +x at `speed` for `steps` steps; returns the largest lag seen.
  float Drag(glm::vec3 from, float speed, int steps, glm::vec3 offset = {0, 0, 0}) {
    float worst = 0.0f;
    for (int i = 1; i <= steps; ++i) {
      const glm::vec3 at = from + glm::vec3(speed * kStep * float(i), 0, 0);
      world.MoveKinematic(handle, Pose{at, {1, 0, 0, 0}});
      world.Step(kStep);
      worst = std::max(worst, glm::length(world.GetPose(limb).position - (at + offset)));
    }
    return worst;
  }
};

class HandleTest : public HandleRig, public ::testing::Test {};

JointDef Springy(float spring, float damper, float maxForce = INFINITY) {
  JointDef d;
  d.xDrive = d.yDrive = d.zDrive = JointDrive{spring, damper, maxForce};
  return d;
}

JointDef Locked() {
  JointDef d;
  d.xMotion = d.yMotion = d.zMotion = JointMotion::Locked;
  return d;
}

TEST_F(HandleTest, LockedLimbFollowsAMovingHandleClosely) {
  Build(Locked());
  const float lag = Drag({0, 5, 0}, 6.0f, 100);
  EXPECT_LT(lag, 0.1f);
  Steps(50);
  EXPECT_LT(glm::length(world.GetPose(limb).position - world.GetPose(handle).position), 0.02f);
}

TEST_F(HandleTest, SpringDriveTrailsThenCatchesUp) {
  Build(Springy(4000.0f, 40.0f));
  const float lag = Drag({0, 5, 0}, 6.0f, 100);
  EXPECT_GT(lag, 0.01f);  // a spring, not a rod
  EXPECT_LT(lag, 0.5f);
  Steps(75);
  // Rests below the handle by its weight over the spring: 2 * 9.81 / 4000.
  const glm::vec3 gap = world.GetPose(limb).position - world.GetPose(handle).position;
  EXPECT_NEAR(gap.y, -2.0f * 9.81f / 4000.0f, 0.01f);
  EXPECT_NEAR(gap.x, 0.0f, 0.01f);
}

TEST_F(HandleTest, TargetPositionPlacesTheConnectedAnchor) {
  JointDef d = Springy(8000.0f, 200.0f);
  d.targetPosition = {0, -1, 0};
  Build(d);
  Steps(100);
  const glm::vec3 gap = world.GetPose(limb).position - world.GetPose(handle).position;
  EXPECT_NEAR(gap.y, -1.0f, 0.03f);
  world.SetJointTargetPosition(joint, {0.5f, 0, 0});
  Steps(100);
  EXPECT_NEAR(world.GetPose(limb).position.x - world.GetPose(handle).position.x, 0.5f, 0.03f);
}

TEST(HandleRigTest, MaxForceBelowTheWeightLetsTheLimbSag) {
  struct Row {
    float maxForce;
    bool holds;
  };
  for (const Row r : {Row{INFINITY, true}, Row{50.0f, true}, Row{5.0f, false}}) {
    SCOPED_TRACE(r.maxForce);
    HandleRig rig;
    rig.Build(Springy(2000.0f, 60.0f, r.maxForce));
    rig.Steps(100);
    const float sag =
        rig.world.GetPose(rig.handle).position.y - rig.world.GetPose(rig.limb).position.y;
    if (r.holds) {
      EXPECT_LT(sag, 0.05f);
    } else {
      EXPECT_GT(sag, 1.0f);
    }
  }
}

TEST_F(HandleTest, ClearingTheConnectedBodyDropsItAndSettingItHoldsItAgain) {
  Build(Locked());
  Steps(10);
  world.SetJointConnectedBody(joint, {});
  EXPECT_FALSE(world.GetJointDef(joint)->connectedBody);
  Steps(50);
  const float dropped = 5.0f - world.GetPose(limb).position.y;
  EXPECT_GT(dropped, 1.0f);  // about 4.9 after a second of free fall

  // Re-grab where the limb is now: the handle jumps there first, as a drag does.
  world.SetPose(handle, Pose{world.GetPose(limb).position, {1, 0, 0, 0}});
  world.SetJointConnectedBody(joint, limb);
  world.SetLinearVelocity(limb, glm::vec3(0.0f));
  const float y = world.GetPose(limb).position.y;
  Steps(50);
  EXPECT_NEAR(world.GetPose(limb).position.y, y, 0.05f);
}

TEST_F(HandleTest, DestroyingTheConnectedBodyLeavesTheJointOnTheWorld) {
  Build(Locked());
  Steps(5);
  world.DestroyBody(limb);
  ASSERT_TRUE(world.IsValid(joint));
  EXPECT_FALSE(world.GetJointDef(joint)->connectedBody);
  Drag({0, 5, 0}, 3.0f, 10);  // a kinematic handle on a world joint just moves
  world.DestroyBody(handle);
  EXPECT_FALSE(world.IsValid(joint));
  EXPECT_EQ(world.JointCount(), 0);
}

TEST_F(WorldTest, WorldAnchoredPendulumKeepsItsLength) {
  BodyDef def;
  def.pose.position = {1, 5, 0};
  const BodyId bob = world.CreateBody(def);
  ShapeDef ball;
  ball.type = ShapeType::Sphere;
  ball.radius = 0.2f;
  world.CreateShape(bob, ball);
  JointDef pin;
  pin.body = bob;
  pin.anchor = {-1, 0, 0};  // the pivot, one unit to the bob's left
  pin.xMotion = pin.yMotion = pin.zMotion = JointMotion::Locked;
  const JointId joint = world.CreateJoint(pin);
  EXPECT_NEAR(glm::length(world.GetJointConnectedAnchorWorld(joint) - glm::vec3(0, 5, 0)), 0.0f,
              1e-4f);
  float lowest = 5.0f;
  for (int i = 0; i < 100; ++i) {
    world.Step(kStep);
    const glm::vec3 p = world.GetPose(bob).position;
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 5, 0)), 1.0f, 0.03f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_LT(lowest, 4.1f);  // it swung through the bottom
}

TEST_F(WorldTest, AngularLimitStopsTheSwing) {
  // A rod hinged at its top about z, allowed 30 degrees either way, released from horizontal.
  BodyDef def;
  def.pose.position = {0.5f, 5, 0};
  const BodyId rod = world.CreateBody(def);
  ShapeDef box;
  box.halfExtents = {0.5f, 0.05f, 0.05f};
  world.CreateShape(rod, box);
  JointDef hinge;
  hinge.body = rod;
  hinge.anchor = {-0.5f, 0, 0};
  hinge.xMotion = hinge.yMotion = hinge.zMotion = JointMotion::Locked;
  hinge.angularXMotion = hinge.angularYMotion = JointMotion::Locked;
  hinge.angularZMotion = JointMotion::Limited;
  hinge.angularZLimit = glm::radians(30.0f);
  world.CreateJoint(hinge);
  Steps(150);
  const glm::vec3 tip = world.GetPose(rod).rotation * glm::vec3(1, 0, 0);
  const float below = glm::degrees(std::asin(-tip.y));
  EXPECT_NEAR(below, 30.0f, 3.0f);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// A rod on a world-anchored joint about x at one end, released level: where its tip ends up.
// An all-but-zero damper drive forces the six-axis joint, so both joint kinds can be compared.
float TipHeightAfterFall(JointDef joint, bool sixAxis) {
  PhysicsWorld world;
  BodyDef def;
  def.pose.position = {0, 5, 0.5f};
  const BodyId rod = world.CreateBody(def);
  ShapeDef box;
  box.halfExtents = {0.05f, 0.05f, 0.5f};
  world.CreateShape(rod, box);
  joint.body = rod;
  joint.anchor = {0, 0, -0.5f};
  joint.axis = {1, 0, 0};
  joint.secondaryAxis = {0, 1, 0};
  joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
  if (sixAxis) joint.angularXDrive = JointDrive{0.0f, 1e-6f};
  world.CreateJoint(joint);
  for (int i = 0; i < 150; ++i) world.Step(kStep);
  return (world.GetPose(rod).rotation * glm::vec3(0, 0, 0.5f)).y;
}

TEST(JointKinds, PlainHingesAndConesBendLikeTheSixAxisJoint) {
  struct Case {
    const char* name;
    JointMotion swing;
    float low, high;  // degrees about x
  } cases[] = {
      {"hinge bending down", JointMotion::Locked, -60, 0},
      {"hinge bending up", JointMotion::Locked, 0, 60},
      {"cone bending down", JointMotion::Limited, -70, 10},
      {"cone bending up", JointMotion::Limited, -10, 70},
  };
  int fell = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JointDef j;
    j.angularXMotion = JointMotion::Limited;
    j.angularYMotion = j.angularZMotion = c.swing;
    j.lowAngularXLimit = glm::radians(c.low);
    j.highAngularXLimit = glm::radians(c.high);
    j.angularYLimit = j.angularZLimit = glm::radians(20.0f);
    const float plain = TipHeightAfterFall(j, false);
    EXPECT_NEAR(plain, TipHeightAfterFall(j, true), 0.06f);
    fell += plain < -0.3f;
  }
  EXPECT_EQ(fell, 2);  // one way round for each kind
}

}  // namespace
}  // namespace sky::test
