/*
 * Checks how a TargetGroup turns its members into a weighted centre and an enclosing sphere, and
 * how membership changes alter them. The fixture puts the group in a harness scene, tests create
 * transforms with Member and add them, and Bounds is read back after each change.
 */
#include <gtest/gtest.h>

#include "engine/camera/TargetGroup.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

using testing::SceneHarness;

struct GroupFixture : ::testing::Test {
  SceneHarness h;
  TargetGroup* group = nullptr;
  GroupFixture() {
    GameObject* go = h.Create("Group");
    // Far from the members the tests place, so a centre found here can only be the group's own
    // position.
    go->transform().SetPosition({0, 0, 50});
    group = go->AddComponent<TargetGroup>();
  }
  // Only creates the object; it joins the group when the test passes it to AddMember.
  Transform& Member(glm::vec3 at) {
    GameObject* go = h.Create("Member");
    go->transform().SetPosition(at);
    return go->transform();
  }
};

TEST_F(GroupFixture, BoundsAreTheWeightedCentreAndASphereAroundEveryMember) {
  struct M {
    glm::vec3 at;
    float weight, radius;
  };
  struct Row {
    const char* what;
    std::vector<M> members;
    glm::vec3 centre;
    float radius;
  };
  // The centre is the weighted mean, the radius the largest distance from it plus that member's
  // own radius. Weights 3 and 1 at x = 0 and 4 give a centre of 1, and max(1 + 1, 3 + 1) = 4.
  const Row rows[] = {
      {"one member", {{{1, 2, 3}, 1, 0.5f}}, {1, 2, 3}, 0.5f},
      {"equal weights", {{{-2, 0, 0}, 1, 1}, {{2, 0, 0}, 1, 1}}, {0, 0, 0}, 3.0f},
      {"weights pull the centre, the sphere still holds both",
       {{{0, 0, 0}, 3, 1}, {{4, 0, 0}, 1, 1}},
       {1, 0, 0},
       4.0f},
      {"the larger radius counts", {{{0, 0, 0}, 1, 2}, {{2, 0, 0}, 1, 0.1f}}, {1, 0, 0}, 3.0f},
      {"weight 0 neither pulls nor is framed",
       {{{0, 0, 0}, 1, 1}, {{100, 0, 0}, 0, 1}},
       {0, 0, 0},
       1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // One group serves all rows, so members of the previous row would otherwise shift the result.
    group->members.clear();
    for (const M& m : row.members) group->AddMember(Member(m.at), m.weight, m.radius);
    const GroupBounds b = group->Bounds();
    EXPECT_FALSE(b.empty);
    EXPECT_LT(glm::distance(b.centre, row.centre), 1e-5f);
    EXPECT_NEAR(b.radius, row.radius, 1e-5f);
  }
}

TEST_F(GroupFixture, WithNoWeightedMemberTheGroupStandsAtItsOwnPlace) {
  group->AddMember(Member({5, 5, 5}), 0.0f);
  const GroupBounds b = group->Bounds();
  EXPECT_TRUE(b.empty);
  EXPECT_EQ(b.centre, glm::vec3(0, 0, 50));
  EXPECT_EQ(b.radius, 0.0f);
}

TEST_F(GroupFixture, MembersAreReweightedReplacedAndRemoved) {
  Transform& a = Member({0, 0, 0});
  Transform& b = Member({10, 0, 0});
  group->AddMember(a, 1.0f);
  group->AddMember(b, 1.0f);
  EXPECT_NEAR(group->Bounds().centre.x, 5.0f, 1e-5f);

  ASSERT_TRUE(group->SetWeight(b, 4.0f));
  // Weights 1 and 4 at x = 0 and 10 give 40 / 5 = 8.
  EXPECT_NEAR(group->Bounds().centre.x, 8.0f, 1e-5f);

  group->AddMember(b, 1.0f, 3.0f);  // already a member: updated, not added twice
  EXPECT_EQ(group->members.size(), 2u);
  // The centre is back at 5, and 5 + 3 = 8. Had the weight stayed 4, the centre would be 8 and
  // this radius would not come out.
  EXPECT_NEAR(group->Bounds().radius, 8.0f, 1e-5f);

  EXPECT_TRUE(group->RemoveMember(a));
  EXPECT_FALSE(group->RemoveMember(a));
  // Setting the weight of a transform that is no longer a member fails and does not add it again.
  EXPECT_FALSE(group->SetWeight(a, 1.0f));
  EXPECT_EQ(group->Bounds().centre, glm::vec3(10, 0, 0));
}

TEST_F(GroupFixture, AMemberWhoseObjectIsDestroyedDropsOut) {
  Transform& stays = Member({0, 0, 0});
  Transform& goes = Member({10, 0, 0});
  Transform& hidden = Member({-10, 0, 0});
  group->AddMember(stays, 1.0f);
  group->AddMember(goes, 1.0f);
  group->AddMember(hidden, 1.0f);
  hidden.gameObject().SetActive(false);  // hidden members are not framed either
  h.scene().Destroy(&goes.gameObject());
  h.Step();

  // The hidden member still counts as a member, though Bounds passes over it.
  EXPECT_EQ(group->memberCount(), 2);
  const GroupBounds b = group->Bounds();
  EXPECT_EQ(b.centre, glm::vec3(0, 0, 0));
  // The radius is the telling check: the two outer members are symmetric, so if both still counted
  // the centre would stay at 0 but the radius would grow to 11.
  EXPECT_NEAR(b.radius, 1.0f, 1e-5f);
  // Drops only the entry whose object is gone; the hidden member keeps its place.
  group->RemoveDestroyed();
  EXPECT_EQ(group->members.size(), 2u);
}

}  // namespace
}  // namespace sky
