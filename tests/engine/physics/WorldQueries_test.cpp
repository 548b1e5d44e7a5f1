// Ray and sphere casts: layer masks, trigger choice, nearest-first order, the shape that was hit.

#include "engine/physics/WorldFixture.h"

namespace sky::test {
namespace {

// A row of boxes along +x, each on its own layer, one of them a trigger and one touchable.
class QueryTest : public WorldTest {
 public:
  ShapeId near_, middle_, far_, touchable_;
  void SetUp() override {
    near_ = StaticBox({2, 0, 0}, {0.5f, 0.5f, 0.5f}, false, 1);
    middle_ = StaticBox({4, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 2);  // plain trigger
    ShapeDef def;
    def.local.position = {6, 0, 0};
    def.isTrigger = true;
    def.touchable = true;
    def.layer = 3;
    touchable_ = world.CreateShape({}, def);
    far_ = StaticBox({8, 0, 0}, {0.5f, 0.5f, 0.5f}, false, 4);
  }
};

TEST_F(QueryTest, MaskAndTriggerChoiceDecideTheNearestHit) {
  struct Row {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    ShapeId QueryTest::*expected;  // null member: nothing hit
  };
  const Row rows[] = {
      {"all layers, no triggers", kAllLayers, QueryTriggers::Ignore, &QueryTest::near_},
      {"skip layer 1", ~(1u << 1), QueryTriggers::Ignore, &QueryTest::far_},
      {"skip layer 1, triggers", ~(1u << 1), QueryTriggers::Collide, &QueryTest::middle_},
      {"skip layer 1, touchable", ~(1u << 1), QueryTriggers::TouchableOnly, &QueryTest::touchable_},
      {"only layer 4", 1u << 4, QueryTriggers::Collide, &QueryTest::far_},
      {"only layer 5", 1u << 5, QueryTriggers::Collide, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ShapeHit hit;
    const bool found = world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, {r.mask, r.triggers}, &hit);
    ASSERT_EQ(found, r.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.shape, this->*r.expected);
    EXPECT_NEAR(hit.point.x, hit.distance, 1e-3f);  // started at the origin along +x
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  }
}

TEST_F(QueryTest, MaxDistanceStopsShortAndRaycastAllSortsNearestFirst) {
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 1.4f, {}, nullptr));
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {3, 0, 0}, 1.6f, {}, nullptr));  // not unit length

  const auto hits =
      world.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, {kAllLayers, QueryTriggers::Collide});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].shape, near_);
  EXPECT_EQ(hits[1].shape, middle_);
  EXPECT_EQ(hits[2].shape, touchable_);
  EXPECT_EQ(hits[3].shape, far_);
  EXPECT_NEAR(hits[3].distance, 7.5f, 1e-3f);
}

TEST_F(QueryTest, SphereCastReportsTheSurfaceDistance) {
  ShapeHit hit;
  // Passes above the boxes' tops as a ray, but a 0.4 sphere clips them.
  EXPECT_FALSE(world.Raycast({0, 0.7f, 0}, {1, 0, 0}, 100.0f, {}, &hit));
  ASSERT_TRUE(world.SphereCast({0, 0.7f, 0}, 0.4f, {1, 0, 0}, 100.0f, {}, &hit));
  EXPECT_EQ(hit.shape, near_);
  EXPECT_FALSE(world.SphereCast({0, 0.7f, 0}, 0.4f, {1, 0, 0}, 100.0f,
                                {1u << 5, QueryTriggers::Collide}, &hit));
}

TEST_F(WorldTest, RayHitsTheChildShapeOfACompoundBodyWithItsLayer) {
  BodyDef def;
  def.useGravity = false;
  def.pose.position = {0, 0, 5};
  const BodyId body = world.CreateBody(def);
  ShapeDef left, right;
  left.local.position = {-1, 0, 0};
  left.layer = 6;
  right.type = ShapeType::Sphere;
  right.local.position = {1, 0, 0};
  right.layer = 7;
  right.userData = 77;
  const ShapeId l = world.CreateShape(body, left);
  const ShapeId r = world.CreateShape(body, right);

  ShapeHit hit;
  ASSERT_TRUE(world.Raycast({1, 0, 0}, {0, 0, 1}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.shape, r);
  EXPECT_EQ(hit.body, body);
  EXPECT_EQ(hit.userData, 77u);
  ASSERT_TRUE(world.Raycast({-1, 0, 0}, {0, 0, 1}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.shape, l);
  EXPECT_FALSE(world.Raycast({-1, 0, 0}, {0, 0, 1}, 10.0f, {1u << 7}, &hit));

  // The centre of mass weighs the unit box against the smaller sphere by volume.
  const float sphere = 4.0f / 3.0f * 3.14159265f * 0.125f;
  EXPECT_NEAR(world.GetCenterOfMass(body).x, (sphere - 1.0f) / (sphere + 1.0f), 0.01f);
  EXPECT_NEAR(world.GetPose(body).position.x, 0.0f, 1e-5f);  // the object stays where it was
  const Bounds b = world.GetShapeBounds(l);
  EXPECT_NEAR(b.Center().x, -1.0f, 1e-3f);
  EXPECT_NEAR(b.Extents().y, 0.5f, 1e-3f);
}

TEST_F(WorldTest, BadCastInputFindsNothing) {
  Ground();
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, 0, 0}, 10.0f, {}, nullptr));
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}, -1.0f, {}, nullptr));
  EXPECT_FALSE(world.SphereCast({0, 5, 0}, 0.0f, {0, -1, 0}, 10.0f, {}, nullptr));
  // An "infinite" distance is clamped, not turned into NaNs.
  EXPECT_TRUE(
      world.Raycast({0, 5, 0}, {0, -1, 0}, std::numeric_limits<float>::infinity(), {}, nullptr));
}

}  // namespace
}  // namespace sky::test
