#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefab.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

using testing::SceneHarness;

// A player at the origin facing +z, a group of members ahead of it, a virtual camera following
// the player and looking at the group, and the main camera object it drives.
struct Rig : ::testing::Test {
  SceneHarness h;
  Transform* player = nullptr;
  TargetGroup* group = nullptr;
  VirtualCamera* vcam = nullptr;
  Transform* mainCamera = nullptr;

  Rig() {
    player = &h.Create("Player")->transform();
    group = h.Create("Group")->AddComponent<TargetGroup>();
    GameObject* cam = h.Create("Main Camera");
    cam->tag = "MainCamera";
    mainCamera = &cam->transform();
    vcam = h.Create("Virtual Camera")->AddComponent<VirtualCamera>();
    vcam->follow = player;
    vcam->lookAt = &group->transform();
  }
  Transform& Member(glm::vec3 at, float weight = 1.0f, float radius = 1.0f) {
    Transform& t = h.Create("Enemy")->transform();
    t.SetPosition(at);
    group->AddMember(t, weight, radius);
    return t;
  }
  // Steps until the camera stops moving; false if it never settles.
  bool Settle(int maxFrames = 2000) {
    glm::vec3 last = mainCamera->position();
    for (int i = 0; i < maxFrames; ++i) {
      h.Step();
      const glm::vec3 now = mainCamera->position();
      if (i > 10 && glm::distance(now, last) < 1e-5f) return true;
      last = now;
    }
    return false;
  }
  // True when the sphere at `p` lies inside the main camera's frustum shrunk to `framing` of
  // each half-angle (portrait 540x960, as the harness screen).
  bool InFrame(glm::vec3 p, float radius, float framing) const {
    const glm::quat r = mainCamera->rotation();
    const glm::vec3 d = p - mainCamera->position();
    const float depth = glm::dot(d, r * glm::vec3(0, 0, 1));
    const float tanV = std::tan(glm::radians(vcam->fieldOfView) * 0.5f) * framing;
    const float tanH = tanV * 540.0f / 960.0f;
    const float eps = 1e-3f;
    return std::abs(glm::dot(d, r * glm::vec3(1, 0, 0))) + radius <= depth * tanH + eps &&
           std::abs(glm::dot(d, r * glm::vec3(0, 1, 0))) + radius <= depth * tanV + eps;
  }
};

TEST_F(Rig, DampingIsFrameRateIndependentAndClosesTheGapInItsTime) {
  for (int steps : {1, 10, 100}) {
    float x = 0.0f;
    for (int i = 0; i < steps; ++i) x = VirtualCamera::Damp(x, 10.0f, 0.5f, 0.5f / steps);
    EXPECT_NEAR(x, 9.9f, 1e-3f) << steps;
  }
  EXPECT_EQ(VirtualCamera::Damp(0.0f, 10.0f, 0.0f, 0.01f), 10.0f);
  EXPECT_EQ(VirtualCamera::Damp(0.0f, 10.0f, 1.0f, 0.0f), 0.0f);
}

TEST_F(Rig, ItSettlesBehindThePlayerAndKeepsEveryMemberInView) {
  struct M {
    glm::vec3 at;
    float weight, radius;
  };
  struct Row {
    const char* what;
    std::vector<M> members;
    bool pulledBack;  // farther than the follow offset puts it
  };
  const Row rows[] = {
      {"one enemy ahead", {{{0, 0, 7}, 1, 1}}, false},
      {"a spread line", {{{-6, 0, 6}, 1, 1}, {{0, 0, 9}, 1, 1}, {{6, 0, 7}, 1, 1}}, true},
      {"one favoured, others light",
       {{{-4, 0, 8}, 1, 1}, {{3, 0, 6}, 0.2f, 1}, {{7, 0, 10}, 0.2f, 1.5f}},
       true},
      // A portrait view has room upwards: a lifted body fits where a spread one does not.
      {"lifted high", {{{0, 6, 6}, 1, 1}, {{2, 0, 6}, 1, 1}}, false},
      {"lifted very high", {{{0, 11, 6}, 1, 1}, {{2, 0, 6}, 1, 1}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const TargetGroupMember& m : group->members) h.scene().Destroy(&m.target->gameObject());
    group->members.clear();
    for (const M& m : row.members) Member(m.at, m.weight, m.radius);
    ASSERT_TRUE(Settle());

    const GroupBounds bounds = group->Bounds();
    EXPECT_LT(glm::distance(vcam->aimPoint(), bounds.centre), 1e-3f);
    for (const TargetGroupMember& m : group->members) {
      EXPECT_TRUE(InFrame(m.target->position(), m.radius, vcam->groupFramingSize));
    }
    // It sits on the line from the group's centre through the follow point, never closer
    // than the follow offset, farther only when the group needs it.
    const glm::vec3 anchor = player->position() + vcam->followOffset;
    const glm::vec3 fromCentre = mainCamera->position() - bounds.centre;
    EXPECT_LT(
        glm::length(glm::cross(glm::normalize(fromCentre), glm::normalize(anchor - bounds.centre))),
        1e-3f);
    const float extra = glm::length(fromCentre) - glm::distance(anchor, bounds.centre);
    if (row.pulledBack) {
      EXPECT_GT(extra, 0.1f);
    } else {
      EXPECT_NEAR(extra, 0.0f, 1e-3f);
    }
  }
}

TEST_F(Rig, AKeptThingIsFramedButNotAimedAt) {
  Member({0, 0, 7});
  ASSERT_TRUE(Settle());
  const glm::vec3 restingAt = mainCamera->position();
  Transform& roped = h.Create("Roped body")->transform();
  roped.SetPosition({9, 3, 9});  // dragged out to the side, past where the view reached
  EXPECT_FALSE(InFrame(roped.position(), vcam->keepInViewRadius, 1.0f));
  vcam->keepInView = &roped;
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(InFrame(roped.position(), vcam->keepInViewRadius, vcam->groupFramingSize));
  EXPECT_LT(glm::distance(vcam->aimPoint(), glm::vec3(0, 0, 7)), 1e-3f);
  EXPECT_GT(glm::distance(mainCamera->position(), glm::vec3(0)), glm::length(restingAt) + 1.0f);
  // Let go: the view comes back in to where it rested.
  vcam->keepInView = {};
  ASSERT_TRUE(Settle());
  EXPECT_LT(glm::distance(mainCamera->position(), restingAt), 1e-2f);
}

// Past the island only its edge is framed: the kept thing, and with `clampGroup` the members
// too (a ragdoll's root left at a drag limit past the rim), count as if at their clamped points.
// A body on the rope dragged sideways, out and back: the view keeps the direction it had at the
// grab and travels the way the body goes (never turning after it, never swinging the other way
// when it backs off), and the body stays framed.
TEST_F(Rig, WhileKeepingTheViewKeepsItsDirectionAndTravelsWithTheDrag) {
  vcam->steadyWhileKeeping = true;
  vcam->groupCentring = 1.0f;
  Member({-2, 0, 7});
  Member({2, 0, 9});
  ASSERT_TRUE(Settle());
  Transform& roped = h.Create("Roped body")->transform();
  roped.SetPosition({0, 1, 8});
  vcam->keepInView = &roped;
  h.Step();
  const glm::vec3 forward = mainCamera->rotation() * glm::vec3(0, 0, 1);
  float x = mainCamera->position().x;
  for (float step : {0.25f, -0.25f}) {
    for (int i = 0; i < 48; ++i) {
      roped.SetPosition(roped.position() + glm::vec3(step, 0.02f, 0));
      h.Step();
      EXPECT_GT(glm::dot(mainCamera->rotation() * glm::vec3(0, 0, 1), forward), 0.9999f);
      // Past the turn (the eased view takes its damping time to come round), never against it.
      const float dx = mainCamera->position().x - x;
      if (i >= 15) {
        EXPECT_GE(dx * step, -1e-4f) << "the view moved against the drag at frame " << i;
      }
      x = mainCamera->position().x;
    }
    h.StepSeconds(1.0);
    EXPECT_TRUE(InFrame(roped.position(), vcam->keepInViewRadius, vcam->groupFramingSize));
  }
}

// Let go: for `releaseHold` the view stays where it was, so a target seen there is still under
// the finger; then it re-frames. A player walking off ends the hold at once.
TEST_F(Rig, AfterALetGoTheViewHoldsThenReframes) {
  vcam->steadyWhileKeeping = true;
  vcam->releaseHold = 0.8f;
  Member({0, 0, 7});
  Transform& roped = h.Create("Roped body")->transform();
  roped.SetPosition({9, 3, 9});
  vcam->keepInView = &roped;
  ASSERT_TRUE(Settle());
  const glm::vec3 heldAt = mainCamera->position();
  const glm::quat heldTurn = mainCamera->rotation();
  vcam->keepInView = {};
  roped.SetPosition({20, -10, 9});  // thrown away
  h.StepSeconds(0.75);
  EXPECT_TRUE(vcam->holdingStill());
  EXPECT_LT(glm::distance(mainCamera->position(), heldAt), 1e-3f);
  EXPECT_GT(std::abs(glm::dot(mainCamera->rotation(), heldTurn)), 0.99999f);
  h.StepSeconds(1.5);
  EXPECT_FALSE(vcam->holdingStill());
  EXPECT_GT(glm::distance(mainCamera->position(), heldAt), 0.5f) << "it closes in again";

  vcam->keepInView = &roped;
  roped.SetPosition({9, 3, 9});
  ASSERT_TRUE(Settle());
  vcam->keepInView = {};
  h.Step();
  ASSERT_TRUE(vcam->holdingStill());
  player->SetPosition(player->position() + glm::vec3(0, 0, 1));  // walking on
  h.Step();
  EXPECT_FALSE(vcam->holdingStill());
}

TEST_F(Rig, AClampedViewFramesWhatLeftTheBoxAtTheBoxEdge) {
  Member({-2, 0, 7});
  Transform& left = Member({11, 4, 8});  // left behind past the rim
  Transform& roped = h.Create("Roped body")->transform();
  vcam->keepInView = &roped;
  vcam->clampKeepInView = true;
  vcam->keepInViewMin = {-6, 0, 0};
  vcam->keepInViewMax = {6, 4, 14};
  const glm::vec3 aim(0, 1, 7);
  const glm::vec3 back = glm::normalize(glm::vec3(0, 9, -8));
  const auto need = [&](glm::vec3 member, glm::vec3 kept, bool clampGroup) {
    left.SetPosition(member);
    roped.SetPosition(kept);
    vcam->clampGroup = clampGroup;
    return vcam->FrustumDistance(aim, back);
  };
  const float atEdge = need({6, 4, 8}, {6, 4, 9}, true);
  EXPECT_NEAR(need({11, 4, 8}, {12, 6, 9}, true), atEdge, 1e-4f);
  EXPECT_NEAR(need({11, 4, 8}, {6, 4, 9}, false), need({11, 4, 8}, {12, 6, 9}, false), 1e-4f)
      << "the kept thing is clamped either way";
  EXPECT_GT(need({11, 4, 8}, {12, 6, 9}, false), atEdge + 5.0f) << "members unclamped";
  vcam->clampKeepInView = false;
  EXPECT_GT(need({6, 4, 8}, {12, 6, 9}, true), atEdge + 5.0f)
      << "the kept thing is framed where it is";
}

TEST_F(Rig, FramedThingsKeepClearOfTheBandsAtTheTopAndBottom) {
  Member({-3, 0, 4});
  Member({3, 2, 12});
  vcam->bottomInset = 0.25f;
  vcam->topInset = 0.1f;
  ASSERT_TRUE(Settle());
  const float tanV = std::tan(glm::radians(vcam->fieldOfView) * 0.5f) * vcam->groupFramingSize;
  for (const TargetGroupMember& m : group->members) {
    const glm::vec3 d = m.target->position() - mainCamera->position();
    const glm::quat r = mainCamera->rotation();
    const float depth = glm::dot(d, r * glm::vec3(0, 0, 1));
    const float up = glm::dot(d, r * glm::vec3(0, 1, 0));
    EXPECT_GE((up - m.radius) / depth, -tanV * (1.0f - 2.0f * 0.25f) - 1e-3f);
    EXPECT_LE((up + m.radius) / depth, tanV * (1.0f - 2.0f * 0.1f) + 1e-3f);
  }
}

TEST_F(Rig, TheArtBriefPoseBehindAndAbove) {
  vcam->lookAt = player;
  vcam->trackedObjectOffset = {0, 1, 0};
  ASSERT_TRUE(Settle());
  EXPECT_LT(glm::distance(mainCamera->position(), glm::vec3(0, 4, -6)), 1e-3f);
  const float pitch = glm::degrees(std::asin(-mainCamera->forward().y));
  EXPECT_NEAR(pitch, 26.6f, 0.5f);  // looking at chest height from 6 back, 4 up
}

TEST_F(Rig, ItEasesTowardsAMovedGroupRatherThanJumping) {
  Transform& enemy = Member({0, 0, 7});
  ASSERT_TRUE(Settle());
  enemy.SetPosition({0, 0, 17});
  h.Step();
  const float moved = vcam->aimPoint().z - 7.0f;
  EXPECT_GT(moved, 0.0f);
  EXPECT_LT(moved, 2.0f);
  h.StepSeconds(vcam->lookAtDamping);
  EXPECT_NEAR(vcam->aimPoint().z, 17.0f, 0.2f);
  // The view always points at the eased aim point, so nothing jumps in the picture.
  const glm::vec3 toAim = glm::normalize(vcam->aimPoint() - mainCamera->position());
  EXPECT_GT(glm::dot(toAim, mainCamera->forward()), 0.99999f);
}

TEST_F(Rig, ADestroyedMemberLeavesTheFrameToTheRest) {
  Member({-5, 0, 8});
  Transform& far = Member({12, 0, 20});
  ASSERT_TRUE(Settle());
  const float wide = glm::distance(mainCamera->position(), group->Bounds().centre);
  h.scene().Destroy(&far.gameObject());
  ASSERT_TRUE(Settle());
  EXPECT_LT(glm::distance(vcam->aimPoint(), glm::vec3(-5, 0, 8)), 1e-3f);
  EXPECT_LT(glm::distance(mainCamera->position(), group->Bounds().centre), wide);
}

TEST_F(Rig, TheHighestPriorityCameraDrivesTheViewAndTakesOverWithACut) {
  Member({0, 0, 7});
  ASSERT_TRUE(Settle());
  VirtualCamera* overhead = h.Create("Overhead")->AddComponent<VirtualCamera>();
  overhead->priority = 20;
  overhead->followOffset = {0, 20, 0.5f};
  overhead->follow = player;
  overhead->lookAt = player;
  h.Step();
  EXPECT_EQ(CameraBrain::Of(h.scene()).live(), overhead);
  EXPECT_LT(glm::distance(mainCamera->position(), glm::vec3(0, 20, 0.5f)), 1e-3f);

  overhead->gameObject().SetActive(false);
  h.Step();
  EXPECT_EQ(CameraBrain::Of(h.scene()).live(), vcam);
}

TEST_F(Rig, AShakeJoltsTheViewAndDiesAwayExactly) {
  Member({0, 0, 7});
  ASSERT_TRUE(Settle());
  const glm::vec3 rest = mainCamera->position();
  CameraBrain::Of(h.scene()).Shake(0.3f, 0.25f);
  float largest = 0.0f;
  for (int i = 0; i < 12; ++i) {
    h.Step();
    const float off = glm::distance(mainCamera->position(), rest);
    EXPECT_LE(off, 0.3f + 1e-4f);
    largest = std::max(largest, off);
  }
  EXPECT_GT(largest, 0.05f);
  h.Step(8);
  EXPECT_LT(glm::distance(mainCamera->position(), rest), 1e-5f);
  EXPECT_EQ(mainCamera->rotation(), vcam->stateRotation());
}

// Stands in for the render camera, which this module reaches only by its registered name.
class LensDouble : public Component {
 public:
  float fieldOfView = 60.0f;
  static void Describe(FieldSet<LensDouble>& f) {
    f.Field("fieldOfView", &LensDouble::fieldOfView);
  }
};

TEST_F(Rig, ItWritesItsFieldOfViewToTheRenderCamera) {
  ComponentRegistry::Register<LensDouble>("Camera");
  auto* lens = mainCamera->gameObject().AddComponent<LensDouble>();
  Member({0, 0, 7});
  h.Step();
  EXPECT_EQ(lens->fieldOfView, 55.0f);
  vcam->fieldOfView = 40.0f;
  h.Step();
  EXPECT_EQ(lens->fieldOfView, 40.0f);
  vcam->driveLens = false;
  vcam->fieldOfView = 30.0f;
  h.Step();
  EXPECT_EQ(lens->fieldOfView, 40.0f);
}

TEST(CameraPrefab, FieldsAndMembersComeFromPrefabs) {
  RegisterCameraComponents();
  AssetDatabase& db = AssetDatabase::Instance();
  db.ClearProblems();
  auto prefab = db.BuildFromText("Platform", R"({
    "name": "Platform",
    "children": [
      {"name": "Look", "components": [{"type": "TargetGroup",
        "members": [{"target": "Look/A", "weight": 0.5, "radius": 2}]}],
       "children": [{"name": "A", "position": [0, 0, 5]}]},
      {"name": "Cam", "components": [{"type": "VirtualCamera", "lookAt": "Look",
        "followOffset": [0, 3, -5], "priority": 3}]}
    ]})");
  ASSERT_TRUE(db.problems().empty()) << db.problems()[0].ToString();
  SceneHarness h;
  GameObject* root = h.scene().Instantiate(*prefab);
  auto* group = root->GetComponentInChildren<TargetGroup>();
  auto* cam = root->GetComponentInChildren<VirtualCamera>();
  ASSERT_TRUE(group && cam);
  ASSERT_EQ(group->members.size(), 1u);
  EXPECT_EQ(group->members[0].target.get(), root->transform().Find("Look/A"));
  EXPECT_EQ(group->members[0].radius, 2.0f);
  EXPECT_EQ(cam->lookAt.get(), &group->transform());
  EXPECT_EQ(cam->followOffset, glm::vec3(0, 3, -5));
  EXPECT_EQ(cam->priority, 3);
}

}  // namespace
}  // namespace sky
