// Scene-level queries: Physics ray and sphere casts with layer masks, the layer matrix, and the
// touch ray-cast through a camera.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/SceneFixture.h"

namespace sky::test {
namespace {

TEST_F(PhysicsScene, RaycastMasksPickTheGroundLayerUnderABody) {
  // As the landing test does: straight down, against layer 9 only.
  GameObject* ground = Ground();
  ground->layer = 9;
  GameObject* crate = StaticBox("Crate", {0, 1, 0}, {1, 1, 1});  // layer 0, in the way
  GameObject* body = Ball("Body", {0, 3, 0});
  body->GetComponent<RigidBody>()->isKinematic = true;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, &hit, 10.0f, 1u << 9));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, nullptr, 2.5f, 1u << 9));
  // Default mask: from above, the ball is the first thing hit (a ray starting inside a collider
  // does not hit that collider).
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.rigidbody.get(), body->GetComponent<RigidBody>());
  crate->SetLayer(kIgnoreRaycastLayer);  // in play, between steps: the next query sees it
  const auto all = Physics::RaycastAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(all.size(), 2u);  // the ball and the ground; the crate is on "Ignore Raycast"
  EXPECT_EQ(all[1].collider->gameObject().name, "Ground");
  EXPECT_TRUE(Physics::SphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, &hit, 20.0f, 1u << 9));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-2f);
}

TEST_F(PhysicsScene, QueriesSeeWhatTheGameJustMoved) {
  GameObject* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 0.2f});
  h.Step(2);
  wall->transform().SetPosition({0, 0, 2});  // no physics step in between
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
}

// Layers and centres are plain fields: the setters tell the next query, a plain write waits for
// the step (a query between steps compares stamps instead of re-reading every collider).
TEST_F(PhysicsScene, SetCenterAndSetLayerReachTheNextQuery) {
  GameObject* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 0.2f});
  h.Step();
  RaycastHit hit;
  wall->GetComponent<Collider>()->SetCenter({0, 0, -3});  // no physics step in between
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
  wall->layer = kIgnoreRaycastLayer;
  h.Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  wall->SetLayer(0);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
}

TEST_F(PhysicsScene, IgnoredLayersFallThroughEachOther) {
  GameObject* ground = Ground();
  ground->layer = 8;
  GameObject* ghost = Ball("Ghost", {0, 2, 0});
  ghost->layer = 3;
  GameObject* solid = Ball("Solid", {3, 2, 0});
  solid->layer = 4;
  Physics::IgnoreLayerCollision(3, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 3));
  h.StepSeconds(2.0);
  EXPECT_LT(ghost->transform().position().y, -2.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
  Physics::IgnoreLayerCollision(3, 8, false);
}

// Records touches on its object.
class TouchLog : public Component {
 public:
  int downs = 0, ups = 0;
  void OnTouchDown() override { ++downs; }
  void OnTouchUp() override { ++ups; }
};

// A camera ten units in front of the origin looking down +z, as the renderer builds it.
TouchCamera FrontCamera() {
  const glm::vec3 eye(0, 0, -10);
  const glm::mat4 view = glm::lookAtLH(eye, glm::vec3(0), glm::vec3(0, 1, 0));
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 300.0f);
  return TouchCamera{projection * view, {540, 960}};
}

TEST(TouchRay, ThroughTheScreenCentreAndCorners) {
  glm::vec3 origin, direction;
  ScreenPointRay(FrontCamera(), {270, 480}, &origin, &direction);
  EXPECT_NEAR(origin.z, -9.9f, 1e-3f);
  EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
  ScreenPointRay(FrontCamera(), {540, 0}, &origin, &direction);  // top right
  EXPECT_GT(direction.x, 0.1f);
  EXPECT_GT(direction.y, 0.1f);
}

TEST_F(PhysicsScene, TouchGoesToTheNearestSolidOrTouchableTrigger) {
  physics.SetTouchCamera([] { return std::optional<TouchCamera>(FrontCamera()); });
  GameObject* target = StaticBox("Target", {0, 0, 0}, {1, 1, 1});
  TouchLog* onTarget = target->AddComponent<TouchLog>();
  // In front of it: a plain trigger and an object on "Ignore Raycast", both passed through.
  StaticBox("Zone", {0, 0, -3}, {3, 3, 1}, true)->AddComponent<TouchLog>();
  GameObject* hidden = StaticBox("Hidden", {0, 0, -2}, {3, 3, 0.2f});
  hidden->layer = kIgnoreRaycastLayer;
  // Off to the side: a touchable trigger.
  GameObject* button = StaticBox("Button", {3, 0, 0}, {1, 1, 1}, true);
  button->GetComponent<Collider>()->touchable = true;
  TouchLog* onButton = button->AddComponent<TouchLog>();

  EXPECT_EQ(physics.PickObject({270, 480}).get(), target);
  h.TouchDown({270, 480});
  h.Step();
  h.TouchUp({270, 480});
  h.Step();
  EXPECT_EQ(onTarget->downs, 1);
  EXPECT_EQ(onTarget->ups, 1);
  EXPECT_EQ(hidden->GetComponent<TouchLog>(), nullptr);

  const glm::vec3 screen = [&] {
    const glm::vec4 clip = FrontCamera().viewProjection * glm::vec4(3, 0, -0.5f, 1);
    return glm::vec3((clip.x / clip.w * 0.5f + 0.5f) * 540, (0.5f - clip.y / clip.w * 0.5f) * 960,
                     0);
  }();
  h.TouchDown({screen.x, screen.y});
  h.Step();
  EXPECT_EQ(onButton->downs, 1);
  EXPECT_FALSE(physics.PickObject({5, 5}));  // nothing up in the corner
}

}  // namespace
}  // namespace sky::test
