// RigidBody, Collider and ConfigurableJoint components against the scene: poses to and from
// transforms, joining and leaving the world at run time, prefabs, a body hanging from a handle.

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SceneFixture.h"
#include "engine/time/Random.h"

namespace sky::test {
namespace {

TEST_F(PhysicsScene, DynamicBodyDrivesItsTransformAndATransformMoveTeleportsIt) {
  Ground();
  GameObject* ball = Ball("Ball", {0, 5, 0});
  RigidBody* rb = ball->GetComponent<RigidBody>();
  h.StepSeconds(0.5);
  EXPECT_LT(ball->transform().position().y, 4.0f);
  EXPECT_EQ(ball->transform().position(), rb->position());

  rb->SetVelocity({0, 0, 0});
  ball->transform().SetPosition({10, 3, 0});
  h.Step(2);  // at least one physics step
  EXPECT_NEAR(rb->position().x, 10.0f, 1e-4f);
  EXPECT_GT(rb->position().y, 2.9f);
  h.StepSeconds(3.0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // landed over there
}

TEST_F(PhysicsScene, InterpolatedBodyIsDrawnBetweenSteps) {
  GameObject* ball = Ball("Ball", {0, 0, 0});
  RigidBody* rb = ball->GetComponent<RigidBody>();
  rb->useGravity = false;
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  rb->SetVelocity({3, 0, 0});
  float lagged = 0.0f;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    const float drawn = ball->transform().position().x;
    EXPECT_LE(drawn, rb->position().x + 1e-5f);
    EXPECT_GE(drawn, rb->position().x - 3.0f * 0.02f - 1e-5f);  // at most one step behind
    lagged = std::max(lagged, rb->position().x - drawn);
  }
  EXPECT_GT(lagged, 0.005f);  // it does interpolate, not just copy
  // And the drawn pose is not mistaken for a teleport: the body kept its speed.
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsScene, NestedBodiesWriteParentsFirst) {
  // A body under another body (as ragdoll bones are): both fall freely, each transform ends on
  // its own body's pose.
  GameObject* hip = Ball("Hip", {0, 5, 0});
  GameObject* leg = Ball("Leg", {0, 3.8f, 0}, 0.3f);
  leg->transform().SetParent(&hip->transform());
  hip->GetComponent<RigidBody>()->SetAngularVelocity({0, 0, 2});
  h.StepSeconds(0.7);
  const RigidBody* legBody = leg->GetComponent<RigidBody>();
  EXPECT_LT(glm::length(leg->transform().position() - legBody->position()), 1e-4f);
  EXPECT_LT(glm::length(hip->transform().position() - hip->GetComponent<RigidBody>()->position()),
            1e-4f);
}

TEST_F(PhysicsScene, CollidersJoinAndLeaveBodiesAtRunTime) {
  GameObject* body = Ball("Body", {0, 10, 0});
  RigidBody* rb = body->GetComponent<RigidBody>();
  rb->useGravity = false;
  GameObject* plate = StaticBox("Plate", {3, 10, 0}, {1, 0.2f, 1});
  Collider* c = plate->GetComponent<Collider>();
  EXPECT_EQ(c->attachedRigidbody(), nullptr);

  plate->transform().SetParent(&body->transform());
  EXPECT_EQ(c->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->worldCenterOfMass().x, 3.0f * 0.2f / (0.2f + 4.0f / 3.0f * 3.1416f * 0.125f),
              0.05f);  // the plate's volume pulls the centre of mass its way
  rb->SetAngularVelocity({0, 3.14159f, 0});
  const float com = rb->worldCenterOfMass().x;
  h.StepSeconds(1.0);  // half a turn about the centre of mass carries the plate across it
  EXPECT_NEAR(plate->transform().position().x, com - (3.0f - com), 0.1f);

  Destroy(rb);
  h.Step();
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  const glm::vec3 resting = plate->transform().position();
  h.StepSeconds(0.5);
  EXPECT_EQ(plate->transform().position(), resting);  // static now: nothing moves it
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(resting + glm::vec3(0, 5, 0), {0, -1, 0}, &hit));
  EXPECT_EQ(hit.collider.get(), c);
}

TEST_F(PhysicsScene, CopiesOfALiveObjectGetTheirOwnBodies) {
  Ground();
  GameObject* original = Ball("Ball", {0, 3, 0});
  h.Step();
  GameObject* copy = h.scene().Instantiate(*original);
  copy->transform().SetPosition({4, 3, 0});
  h.StepSeconds(2.0);
  const RigidBody* a = original->GetComponent<RigidBody>();
  const RigidBody* b = copy->GetComponent<RigidBody>();
  EXPECT_FALSE(a->bodyId() == b->bodyId());
  EXPECT_NEAR(original->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(copy->transform().position().x, 4.0f, 0.01f);
  EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsScene, FieldChangesApplyAtTheNextStep) {
  Ground();
  GameObject* box = StaticBox("Box", {0, 3, 0}, {1, 1, 1});
  RigidBody* rb = box->AddComponent<RigidBody>();
  Collider* c = box->GetComponent<Collider>();
  rb->isKinematic = true;
  h.StepSeconds(0.5);
  EXPECT_EQ(box->transform().position().y, 3.0f);  // kinematic: held where it is
  rb->isKinematic = false;
  c->size = {2, 2, 2};
  h.StepSeconds(2.0);
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.05f);  // fell, and rests on its new size
  EXPECT_NEAR(c->bounds().Extents().x, 1.0f, 0.05f);
}

TEST_F(PhysicsScene, TumblingScaledBodiesKeepTheirShapesAndJoints) {
  // Scale read back from a turning child transform jitters; that must not rebuild anything.
  GameObject* group = h.Create("Group");
  GameObject* a = Ball("A", {0, 5, 0});
  a->transform().SetLocalScale({1.3f, 0.7f, 1.1f});
  GameObject* b = Ball("B", {0, 4, 0});
  b->transform().SetLocalScale({0.9f, 1.2f, 1.0f});
  a->transform().SetParent(&group->transform());
  b->transform().SetParent(&group->transform());
  ConfigurableJoint* joint = b->AddComponent<ConfigurableJoint>();
  joint->connectedBody = a->GetComponent<RigidBody>();
  joint->anchor = {0, 0.5f, 0};
  a->GetComponent<RigidBody>()->SetAngularVelocity({3, 5, 7});
  b->GetComponent<RigidBody>()->SetAngularVelocity({-4, 2, 6});
  const ShapeId shape = a->GetComponent<Collider>()->shapeId();
  const JointId held = joint->jointId();
  h.StepSeconds(1.0);
  EXPECT_TRUE(a->GetComponent<Collider>()->shapeId() == shape);
  EXPECT_TRUE(joint->jointId() == held);
}

TEST_F(PhysicsScene, PrefabRagdollPiecesStayJoinedInEachCopy) {
  RegisterPhysicsComponents();
  LogCapture log;
  auto prefab = AssetDatabase::Instance().BuildFromText("Limbs", R"({"objects": [
    {"name": "Enemy", "children": [
      {"name": "Upper", "layer": 8, "components": [
         {"type": "RigidBody", "mass": 3},
         {"type": "Collider", "shape": "Capsule", "radius": 0.15, "height": 0.8}],
       "children": [
         {"name": "Lower", "position": [0, -0.8, 0], "components": [
            {"type": "RigidBody", "mass": 2, "interpolation": "Interpolate"},
            {"type": "Collider", "shape": "Capsule", "radius": 0.12, "height": 0.8},
            {"type": "ConfigurableJoint", "connectedBody": "Enemy/Upper", "anchor": [0, 0.4, 0],
             "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
             "angularXMotion": "Limited", "lowAngularXLimit": -10,
             "highAngularXLimit": 120}]}]}]}]})");
  ASSERT_TRUE(prefab && prefab->root());
  EXPECT_TRUE(AssetDatabase::Instance().problems().empty()) << log.Text();
  GameObject* first = h.scene().Instantiate(*prefab, {0, 5, 0}, glm::quat(1, 0, 0, 0));
  GameObject* second = h.scene().Instantiate(*prefab, {5, 5, 0}, glm::quat(1, 0, 0, 0));
  GameObject* hanging = &first->transform().GetChild(0)->gameObject();
  GameObject* falling = &second->transform().GetChild(0)->gameObject();
  hanging->GetComponent<RigidBody>()->SetKinematic(true);  // one hangs, the other falls
  h.StepSeconds(1.0);
  EXPECT_EQ(physics.world().JointCount(), 2);
  for (GameObject* upper : {hanging, falling}) {
    GameObject* lower = &upper->transform().GetChild(0)->gameObject();
    ConfigurableJoint* joint = lower->GetComponent<ConfigurableJoint>();
    EXPECT_EQ(joint->connectedBody.get(), upper->GetComponent<RigidBody>());
    const glm::vec3 hinge = upper->transform().TransformPoint({0, -0.4f, 0});
    EXPECT_LT(glm::length(joint->connectedAnchorWorld() - hinge), 0.05f);
    EXPECT_EQ(upper->layer, 8);
  }
  EXPECT_NEAR(hanging->transform().position().y, 5.0f, 1e-4f);
  EXPECT_LT(falling->transform().position().y, 1.0f);
  AssetDatabase::Instance().ClearProblems();
}

TEST_F(PhysicsScene, JointWithoutABodyIsReportedByName) {
  LogCapture log;
  GameObject* go = h.Create("Handle");
  go->AddComponent<ConfigurableJoint>();
  h.Step(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Handle' needs an enabled RigidBody"), 1);
  go->AddComponent<RigidBody>()->isKinematic = true;
  h.Step();
  EXPECT_TRUE(go->GetComponent<ConfigurableJoint>()->jointId());
}

TEST_F(PhysicsScene, GrabbedBodyHangsFromAMovingHandleAndDropsWhenLetGo) {
  // As a drag does: the handle jumps to the grabbed part, connects to it, and is moved by its
  // transform; clearing the connection lets the part fall.
  Ground();
  GameObject* part = Ball("Part", {2, 0.3f, 0}, 0.3f);
  GameObject* handle = h.Create("Handle");
  handle->AddComponent<RigidBody>()->isKinematic = true;
  ConfigurableJoint* joint = handle->AddComponent<ConfigurableJoint>();
  joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
  h.Step(10);

  handle->transform().SetPosition(part->transform().position());
  joint->SetConnectedBody(part->GetComponent<RigidBody>());
  float worst = 0.0f;
  for (int i = 0; i < 120; ++i) {
    handle->transform().Translate({-0.04f, 0.03f, 0});  // up and to the left, 2.4 u/s
    h.Step();
    worst =
        std::max(worst, glm::length(part->transform().position() - handle->transform().position()));
  }
  EXPECT_LT(worst, 0.1f);
  EXPECT_GT(part->transform().position().y, 3.5f);

  joint->connectedBody = nullptr;  // cleared by the field, as the game's code does
  h.StepSeconds(1.5);
  EXPECT_NEAR(part->transform().position().y, 0.3f, 0.05f);
  EXPECT_GT(handle->transform().position().y, 3.5f);
}

// A heap of bodies placed from the seeded random source: the same seed gives the same heap.
std::vector<float> SceneHeap(uint64_t seed) {
  sky::testing::SceneHarness h;
  Random::InitState(seed);
  GameObject* ground = h.Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<Collider>()->size = {10, 1, 10};
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 25; ++i) {
    GameObject* go = h.Create("Piece");
    go->transform().SetPosition(
        {Random::Range(-1.0f, 1.0f), 1.0f + 0.6f * i, Random::Range(-1.0f, 1.0f)});
    go->transform().SetRotation(
        glm::normalize(glm::quat(1.0f, Random::value(), Random::value(), Random::value())));
    go->AddComponent<RigidBody>()->mass = Random::Range(0.5f, 3.0f);
    Collider* c = go->AddComponent<Collider>();
    c->shape = i % 2 ? ColliderShape::Capsule : ColliderShape::Box;
    c->radius = 0.2f;
    c->height = 0.9f;
    c->size = {0.5f, 0.3f, 0.4f};
    bodies.push_back(go);
  }
  h.StepSeconds(4.0);
  std::vector<float> out;
  for (GameObject* go : bodies) {
    const glm::vec3 p = go->transform().position();
    const glm::quat q = go->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return out;
}

TEST(SceneDeterminism, SameSeedSameHeap) {
  const std::vector<float> first = SceneHeap(3);
  EXPECT_EQ(SceneHeap(3), first);
  EXPECT_NE(SceneHeap(4), first);
}

}  // namespace
}  // namespace sky::test
