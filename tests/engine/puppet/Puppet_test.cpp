/*
 * Drives a puppet through its modes in a small physics scene and reads back where its parts end
 * up. A healthy puppet follows its pose, a knocked one tumbles, rests, gets up and follows again,
 * and a dead one stays limp. Get-up events are counted by the fixture, so the tests can also tell
 * when none or more than one came. Other tests cover held props, reparenting, replay from a seed,
 * and how a puppet chooses its parts from a description or from its own tree.
 */
#include "engine/puppet/Puppet.h"

#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/puppet/PropSlot.h"
#include "engine/puppet/PuppetFixture.h"
#include "engine/time/Random.h"

namespace sky::testing {
namespace {

using PuppetTest = PuppetFixture;

TEST_F(PuppetTest, BuildsElevenJointedPartsThatFollowThePose) {
  Puppet* p = MakePuppet({2, 0, 3});
  h.Step(3);
  ASSERT_EQ(p->bodies().size(), 11u);
  int joints = 0;
  for (const PuppetBody& b : p->bodies()) {
    ASSERT_TRUE(b.object && b.rigidbody && b.collider) << b.bone;
    EXPECT_TRUE(b.target) << b.bone;
    EXPECT_TRUE(b.rigidbody->isKinematic) << b.bone;
    if (b.joint) ++joints;
  }
  // The parts form one tree, so each is jointed to its parent except the root: 11 parts, 10
  // joints.
  EXPECT_EQ(joints, 10);
  ASSERT_NE(p->spine(), nullptr);
  EXPECT_EQ(p->spine()->name, "Spine");
  EXPECT_EQ(p->hips()->name, "Hips");
  EXPECT_NEAR(Pos(p->hips()).y, 0.95f, 1e-3f);

  // Moving the pose carries the pinned parts along.
  p->target->SetPosition({4, 0, 3});
  // The parts are kinematic here, so they are carried to the pose rather than pushed by forces,
  // and x goes from 2 to 4 within two steps.
  h.Step(2);
  EXPECT_NEAR(Pos(p->hips()).x, 4.0f, 1e-3f);
  EXPECT_NEAR(Pos(p->FindBody("Head")->object.get()).x, 4.0f, 1e-3f);
}

// Fields set on a puppet under an inactive holder are in place when its parts are built.
Puppet* MakeConfigured(SceneHarness& h, const char* name, void (*configure)(Puppet&)) {
  GameObject* holder = h.Create(std::string(name) + " Holder");
  holder->SetActive(false);
  Puppet* p = h.Create(name, holder)->AddComponent<Puppet>();
  // Must come between AddComponent and the holder's activation. Some tests read bodies() as soon
  // as this function returns, without a step, so the activation itself builds the parts and a
  // field set later would miss it.
  configure(*p);
  holder->SetActive(true);
  return p;
}

TEST_F(PuppetTest, ScaleGrowsPartsAndMass) {
  Puppet* normal = MakeConfigured(h, "Enemy", [](Puppet&) {});
  Puppet* boss = MakeConfigured(h, "Boss", [](Puppet& p) { p.description.scale = 1.6f; });
  h.Step();
  ASSERT_EQ(boss->bodies().size(), 11u);
  EXPECT_NEAR(Pos(boss->hips()).y, 0.95f * 1.6f, 1e-3f);
  // Lengths grow with the scale and mass with its cube, as volume does: at 1.6 the mass is 4.096
  // times as large, while the head radius only goes from 0.11 to 0.176.
  EXPECT_NEAR(boss->FindBody("Spine")->rigidbody->mass,
              normal->FindBody("Spine")->rigidbody->mass * 1.6f * 1.6f * 1.6f, 1e-2f);
  EXPECT_NEAR(boss->FindBody("Head")->collider->radius, 0.11f * 1.6f, 1e-4f);
}

// An animated body with fewer bones than the puppet: the other parts ride on their parents.
TEST_F(PuppetTest, PartsWithoutABoneKeepTheirPlaceOnTheirParent) {
  GameObject* pose = h.Create("Pose");
  GameObject* hipsBone = h.Create("Hips", pose);
  hipsBone->transform().SetLocalPosition({0, 0.95f, 0});
  // The configure callback is a plain function pointer, so the lambda cannot capture `pose` and
  // has to look it up in the scene by name.
  Puppet* p = MakeConfigured(
      h, "Enemy", [](Puppet& c) { c.target = &c.gameObject().scene()->Find("Pose")->transform(); });
  h.Step();
  const glm::vec3 headFromHips = Pos(p->FindBody("Head")->object.get()) - Pos(p->hips());
  hipsBone->transform().SetPosition({2, 0.95f, 1});
  hipsBone->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  h.Step(2);
  EXPECT_NEAR(Pos(p->hips()).x, 2.0f, 1e-3f);
  const glm::vec3 now = Pos(p->FindBody("Head")->object.get()) - Pos(p->hips());
  // The head is straight above the hips, and a turn about the vertical axis leaves such an offset
  // unchanged.
  EXPECT_LT(glm::distance(now, headFromHips), 1e-3f) << "the head stays on top of the hips";
  const glm::vec3 hand = Pos(p->FindBody("LowerArm.R")->object.get()) - Pos(p->hips());
  // The right arm hangs 0.27 along +x. A quarter turn about +y takes +x to -z, so its z offset
  // from the hips becomes -0.27.
  EXPECT_NEAR(hand.z, -0.27f, 1e-3f) << "the right arm turned with the hips";
}

TEST_F(PuppetTest, PartlyPinnedPuppetStandsOnItsOwnParts) {
  Puppet* p = MakeConfigured(h, "Enemy", [](Puppet& c) { c.pinWeight = 0.5f; });
  h.StepSeconds(1.0);
  EXPECT_EQ(p->mode(), PuppetMode::Following);
  // Half pinned is still Following, but the parts are dynamic: they have to hold themselves up,
  // hence the looser 0.05 tolerance on the hips.
  EXPECT_FALSE(p->hips()->GetComponent<RigidBody>()->isKinematic);
  EXPECT_LT(glm::distance(Pos(p->hips()), glm::vec3(0, 0.95f, 0)), 0.05f);
  EXPECT_GT(p->spine()->transform().up().y, 0.98f);

  // Full weight has to turn the dynamic parts back into kinematic ones, not just pull harder on
  // them.
  p->SetPinWeight(1.0f);
  h.Step(2);
  for (const PuppetBody& b : p->bodies()) EXPECT_TRUE(b.rigidbody->isKinematic) << b.bone;
}

struct LyingCase {
  const char* name;
  float pitchDegrees;  // about x: -90 puts the face up
  GetUpSide side;
};

// Takes the scene from the fixture and the case from the parameter interface, which TEST_P needs
// when the fixture is not itself a TestWithParam.
class PuppetGetUpTest : public PuppetFixture, public ::testing::WithParamInterface<LyingCase> {};

TEST_P(PuppetGetUpTest, KnockedPuppetRestsAndGetsUpOnceWhereItLay) {
  const LyingCase c = GetParam();
  // The face looks along local +z. A pitch of -90 about x turns +z to +y, so the puppet lies on
  // its back; +90 turns it to -y, onto its front.
  const glm::quat lying = glm::angleAxis(glm::radians(c.pitchDegrees), glm::vec3(1, 0, 0));
  Puppet* p = MakePuppet({1, 0.4f, -2}, lying);
  h.Step();
  Knock(p);
  EXPECT_EQ(p->mode(), PuppetMode::Tumbling);

  // Watch where it lies at the moment the get-up starts.
  glm::vec3 lyingHips(0.0f);
  // The cap of 600 steps keeps a puppet that never rests from hanging the test. The position is
  // read after each step, so the last one kept belongs to the step in which the mode changed.
  for (int i = 0; i < 600 && p->mode() == PuppetMode::Tumbling; ++i) {
    h.Step();
    lyingHips = Pos(p->hips());
  }
  ASSERT_EQ(p->mode(), PuppetMode::GettingUp) << "never came to rest";
  EXPECT_EQ(p->LyingSide(), c.side);
  EXPECT_EQ(probe->back + probe->front, 0) << "raised before standing";

  ASSERT_TRUE(StepUntilStanding(p, 3.0));
  h.StepSeconds(2.0);  // no second event afterwards
  EXPECT_EQ(signalBack, c.side == GetUpSide::Back ? 1 : 0);
  EXPECT_EQ(signalFront, c.side == GetUpSide::Front ? 1 : 0);
  // The same event goes out twice, as a signal and as a message to the object's components, and
  // the two counts must agree.
  EXPECT_EQ(probe->back, signalBack);
  EXPECT_EQ(probe->front, signalFront);

  const glm::vec3 hips = Pos(p->hips());
  EXPECT_NEAR(hips.x, lyingHips.x, 0.05f);
  EXPECT_NEAR(hips.z, lyingHips.z, 0.05f);
  EXPECT_NEAR(hips.y, 0.95f, 0.1f);
  EXPECT_GT(p->spine()->transform().up().y, 0.95f);
  // The puppet was made at y = 0.4, so the get-up has to bring the pose down to the ground.
  // Otherwise the body would stand 0.4 too high once it follows again.
  EXPECT_NEAR(p->target->position().y, 0.0f, 0.1f);
  for (const PuppetBody& b : p->bodies()) EXPECT_TRUE(b.rigidbody->isKinematic) << b.bone;
}

// The last argument turns each case into the end of its test's name. GoogleTest needs these names
// to be unique and made of letters and digits, so keep spaces and dashes out of them.
INSTANTIATE_TEST_SUITE_P(Sides, PuppetGetUpTest,
                         ::testing::Values(LyingCase{"OntoBack", -90.0f, GetUpSide::Back},
                                           LyingCase{"OntoFront", 90.0f, GetUpSide::Front}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuppetTest, DeadPuppetStaysLimpAndNeverGetsUp) {
  Puppet* p = MakePuppet({0, 0, 0});
  h.Step();
  p->SetState(PuppetState::Dead);
  // On a living puppet a knock ends in a get-up, as RunKnock shows. On a dead one it may only push
  // the parts, and the mode has to stay Limp.
  p->Knock({0, 0, 2});
  h.StepSeconds(6.0);
  EXPECT_EQ(p->mode(), PuppetMode::Limp);
  EXPECT_EQ(signalBack + signalFront + probe->back + probe->front, 0);
  EXPECT_LT(Pos(p->hips()).y, 0.5f) << "a limp body falls down";
  for (const PuppetBody& b : p->bodies()) EXPECT_FALSE(b.rigidbody->isKinematic) << b.bone;
}

TEST_F(PuppetTest, LimpBodyAtRestSleepsOnItsPartsSleepSpeeds) {
  Puppet* p = MakePuppet({0, 0, 0});
  h.Step();
  p->SetState(PuppetState::Dead);
  p->Knock({0, 0, 2});
  // Down and still but for swaying limbs: asleep at about 2.8 s; on the world's stricter speeds
  // it would sway awake until about 4 s.
  h.StepSeconds(3.3);
  // 3.3 s lies between the two times above, so the check fails if the parts fall back to the
  // world's speeds. A change to damping or sleep speeds may move that window.
  for (const PuppetBody& b : p->bodies()) EXPECT_TRUE(b.rigidbody->IsSleeping()) << b.bone;
}

// Revived while still held by the drag handle: hanging still is not lying, so it waits until the
// handle lets go and it has landed.
TEST_F(PuppetTest, HeldPuppetWaitsForTheGroundBeforeGettingUp) {
  Puppet* p = MakePuppet({0, 1.5f, 0});
  h.Step();
  GameObject* handle = h.Create("Handle");
  handle->transform().SetPosition(Pos(p->FindBody("Head")->object.get()));
  // Kinematic, so the weight of the hanging puppet cannot drag the handle down.
  handle->AddComponent<RigidBody>()->isKinematic = true;
  ConfigurableJoint* grip = handle->AddComponent<ConfigurableJoint>();
  grip->xMotion = grip->yMotion = grip->zMotion = JointMotion::Locked;
  grip->SetConnectedBody(p->FindBody("Head")->rigidbody.get());
  Knock(p);
  // Long enough for a puppet on the ground to have come to rest, so only the lack of ground
  // contact can keep it Tumbling.
  h.StepSeconds(4.0);
  EXPECT_EQ(p->mode(), PuppetMode::Tumbling);
  EXPECT_GT(Pos(p->hips()).y, 0.8f) << "still hanging";

  // A null body lets the head go. The six seconds that follow have to cover the fall, the rest and
  // the get-up.
  grip->SetConnectedBody(nullptr);
  ASSERT_TRUE(StepUntilStanding(p, 6.0));
  EXPECT_EQ(signalBack + signalFront, 1);
}

TEST_F(PuppetTest, DeathDuringTheGetUpStopsIt) {
  Puppet* p = MakePuppet({0, 0.4f, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  h.Step();
  Knock(p);
  for (int i = 0; i < 600 && p->mode() != PuppetMode::GettingUp; ++i) h.Step();
  ASSERT_EQ(p->mode(), PuppetMode::GettingUp);
  p->SetState(PuppetState::Dead);
  // The knock test allows a whole get-up 3 s, so one that had carried on despite the death would
  // show here as a changed mode or an event.
  h.StepSeconds(3.0);
  EXPECT_EQ(p->mode(), PuppetMode::Limp);
  EXPECT_EQ(signalBack + signalFront, 0);
}

TEST_F(PuppetTest, HeldPropFollowsTheHandAndFallsWhenCleared) {
  Puppet* p = MakePuppet({0, 0, 0});
  GameObject* prop = h.Create("Gun");
  Collider* c = prop->AddComponent<Collider>();
  c->size = {0.05f, 0.05f, 0.3f};
  h.Step();
  PropSlot* slot = p->propSlot();
  ASSERT_NE(slot, nullptr);
  slot->SetProp(prop);
  EXPECT_EQ(slot->currentProp(), prop);

  p->target->SetPosition({3, 0, 0});
  h.Step(3);
  EXPECT_LT(glm::distance(Pos(prop), slot->transform().position()), 1e-3f);
  // The pose stands at x = 3, which puts the hand at 3 + 0.27.
  EXPECT_NEAR(Pos(prop).x, 3.27f, 1e-3f);  // the right hand hangs 0.27 to the side
  const float heldY = Pos(prop).y;

  slot->ClearProp();
  EXPECT_EQ(slot->currentProp(), nullptr);
  EXPECT_EQ(prop->transform().parent(), nullptr);
  h.StepSeconds(0.3);
  // The test gave the prop only a collider, so the rigid body found here was added by the slot.
  EXPECT_FALSE(prop->GetComponent<RigidBody>()->isKinematic);
  // Under a gravity of 9.81, a free fall of 0.3 s covers about 0.44, which leaves some room above
  // the 0.3 asked for.
  EXPECT_LT(Pos(prop).y, heldY - 0.3f) << "a dropped prop falls freely";
  h.StepSeconds(1.0);
  EXPECT_LT(Pos(prop).y, 0.2f) << "and lands on the ground";
}

TEST_F(PuppetTest, DetachAndReattachKeepThePose) {
  GameObject* enemy = h.Create("Enemy");
  enemy->transform().SetPosition({1, 0, 1});
  Puppet* p = MakePuppet({1, 0, 1}, glm::quat(1, 0, 0, 0), enemy);
  h.Step(2);
  Transform& pose = *p->target;
  // The puppet was given no target, so it made its own pose and placed it beside itself under the
  // enemy. That is why the two have to be detached and attached separately below.
  ASSERT_EQ(pose.parent(), &enemy->transform());
  std::vector<glm::vec3> before;
  for (const PuppetBody& b : p->bodies()) before.push_back(Pos(b.object.get()));

  p->transform().SetParent(nullptr);
  pose.SetParent(nullptr);
  h.Step(10);
  // Parts are compared by index, which relies on bodies() keeping its order and size while the
  // puppet is reparented.
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_LT(glm::distance(Pos(p->bodies()[i].object.get()), before[i]), 1e-4f)
        << p->bodies()[i].bone;
  }
  pose.SetParent(&enemy->transform());
  p->transform().SetParent(&enemy->transform());
  h.Step(10);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_LT(glm::distance(Pos(p->bodies()[i].object.get()), before[i]), 1e-4f)
        << p->bodies()[i].bone;
  }
  // Attached again: the enemy's root carries the whole body.
  enemy->transform().SetPosition({3, 0, 1});
  // The enemy moves from x = 1 to 3 and nothing else is touched, so the hips reach 3 only if the
  // pose is really parented again.
  h.Step(2);
  EXPECT_NEAR(Pos(p->hips()).x, 3.0f, 1e-3f);
}

// A knock with random velocities, run to the end of the get-up: where the hips end and which
// event came.
struct Outcome {
  glm::vec3 hips;
  int back, front;
};

// Builds its own harness instead of using the fixture, so that two runs in one test share no
// scene.
Outcome RunKnock(uint64_t seed) {
  SceneHarness h;
  RegisterPuppetComponents();
  PhysicsSystem::Of(h.scene());
  GameObject* ground = h.Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<Collider>()->size = {60, 1, 60};
  Puppet* p = h.Create("Puppet")->AddComponent<Puppet>();
  Outcome out{};
  p->onGetUpBack().Connect([&] { ++out.back; });
  p->onGetUpFront().Connect([&] { ++out.front; });
  h.Step();
  // Seeded after the set-up step and right before the draws, so random numbers used while building
  // the scene cannot shift the knock.
  Random::InitState(seed);
  // Values in a braced list are evaluated left to right, so the draws always land in x, y, z in
  // that order. Separate function arguments would not promise this.
  p->Knock({Random::Range(-4.0f, 4.0f), Random::Range(1.0f, 3.0f), Random::Range(-4.0f, 4.0f)});
  h.StepSeconds(6.0);
  out.hips = p->hips()->transform().position();
  return out;
}

TEST(PuppetReplay, SameSeedSameResult) {
  const Outcome a = RunKnock(7);
  const Outcome b = RunKnock(7);
  // Compared exactly, with no tolerance: the smallest drift between the runs counts as a failure.
  EXPECT_EQ(a.hips, b.hips);
  EXPECT_EQ(a.back, b.back);
  EXPECT_EQ(a.front, b.front);
  EXPECT_EQ(a.back + a.front, 1) << "one get-up per knock";
}

// One way to spoil a valid description, and a piece of the message that Validate must then give.
struct BadDescription {
  const char* name;
  void (*spoil)(PuppetDescription&);
  const char* expected;
};

class PuppetDescriptionTest : public ::testing::TestWithParam<BadDescription> {};

TEST_P(PuppetDescriptionTest, NamesTheProblem) {
  PuppetDescription d;
  d.bodies = PuppetDescription::Humanoid();
  // The description has to be valid first, so that whatever is reported later comes from the
  // spoiling.
  ASSERT_TRUE(d.Validate().empty());
  GetParam().spoil(d);
  const std::vector<std::string> problems = d.Validate();
  ASSERT_FALSE(problems.empty());
  bool found = false;
  // Every message is searched, not just the first, because one change can cause several problems:
  // renaming a part also orphans the parts that name it as their parent.
  for (const std::string& s : problems) found |= s.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(found) << problems.front();
}

// The cases pick parts by index and so depend on the order of Humanoid(): index 1 has to be the
// Spine, and index 3 must not already be the Head.
INSTANTIATE_TEST_SUITE_P(
    Cases, PuppetDescriptionTest,
    ::testing::Values(
        BadDescription{"UnknownParent", [](PuppetDescription& d) { d.bodies[2].parent = "Neck"; },
                       "parent 'Neck'"},
        BadDescription{"Duplicate", [](PuppetDescription& d) { d.bodies[3].bone = "Head"; },
                       "'Head' is listed twice"},
        BadDescription{"ZeroRadius", [](PuppetDescription& d) { d.bodies[1].radius = 0; },
                       "'Spine' needs a radius"},
        BadDescription{"NoSpine", [](PuppetDescription& d) { d.spineBone = "Torso"; },
                       "spine bone 'Torso'"},
        BadDescription{"BadScale", [](PuppetDescription& d) { d.scale = -1; }, "scale -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A puppet whose prefab spells out its parts (here a two-part "cat") takes them as they are.
TEST_F(PuppetTest, TakesPartsSpelledOutInItsTree) {
  Puppet* cat = MakeConfigured(h, "Cat", [](Puppet& p) {
    Scene& scene = *p.gameObject().scene();
    auto part = [&](const char* name, glm::vec3 at) {
      GameObject* go = scene.CreateGameObject(name, &p.transform());
      go->transform().SetLocalPosition(at);
      go->AddComponent<Collider>()->shape = ColliderShape::Sphere;
      go->GetComponent<Collider>()->radius = 0.1f;
      return go->AddComponent<RigidBody>();
    };
    RigidBody* body = part("Body", {0, 0.25f, 0});
    part("Head", {0, 0.3f, 0.25f});
    ConfigurableJoint* neck =
        p.transform().Find("Head")->gameObject().AddComponent<ConfigurableJoint>();
    // Body and Head are siblings in the tree, so only this joint says that the Head hangs on the
    // Body. It is what makes the parent index 0 below.
    neck->connectedBody = body;
    // The cat has neither a spine nor hips, so both roles are given to its Body; a role naming an
    // unlisted bone is a problem, as the NoSpine case shows.
    p.description.spineBone = "Body";
    p.description.hipsBone = "Body";
    p.description.propBone = "";
  });
  ASSERT_EQ(cat->bodies().size(), 2u);
  EXPECT_EQ(cat->spine()->name, "Body");
  EXPECT_EQ(cat->FindBody("Head")->parent, 0);
  EXPECT_TRUE(cat->FindBody("Head")->target) << "the made-up pose has the adopted bones";
  EXPECT_EQ(cat->propSlot(), nullptr);
}

TEST_F(PuppetTest, BrokenDescriptionFallsBackToTheHumanoid) {
  Puppet* p = MakeConfigured(h, "Odd", [](Puppet& p) {
    PuppetBodyDesc lone;
    lone.bone = "Blob";
    // The same fault as in the UnknownParent case. The whole list is dropped for the standard
    // eleven parts, not merged with them, or there would be twelve.
    lone.parent = "Nowhere";
    p.description.bodies = {lone};
  });
  EXPECT_EQ(p->bodies().size(), 11u);
}

}  // namespace
}  // namespace sky::testing
