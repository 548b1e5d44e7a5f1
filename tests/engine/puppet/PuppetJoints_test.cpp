// The joint-gap probe: how far apart the two sides of a puppet's most opened joint are, in the
// physics and in the drawn pose. A whole puppet reads nothing; a part pulled off its joint reads
// the opening, and the drawn reading follows the drawn transforms.

#include "engine/puppet/PuppetFixture.h"

namespace sky::testing {
namespace {

using PuppetJointsTest = PuppetFixture;

TEST_F(PuppetJointsTest, AWholePuppetHasNoGapAndAPulledPartShowsItsOpening) {
  Puppet* p = MakePuppet({0, 0, 0});
  h.Step();
  EXPECT_LT(p->LargestJointGap(true), 1e-3f);
  EXPECT_LT(p->LargestJointGap(false), 1e-3f);

  // Limp and lying still, the joints hold.
  p->SetState(PuppetState::Dead);
  h.StepSeconds(2.0);
  EXPECT_LT(p->LargestJointGap(false), 0.03f);
  EXPECT_LT(p->LargestJointGap(true), 0.03f);

  // A hand torn 0.4 m off its elbow, as drawn: the drawn probe sees it at once.
  const PuppetBody* hand = p->FindBody("LowerArm.R");
  ASSERT_TRUE(hand);
  Transform& t = hand->object->transform();
  t.SetPosition(t.position() + glm::vec3(0.4f, 0.0f, 0.0f));
  EXPECT_NEAR(p->LargestJointGap(true), 0.4f, 0.05f);
}

}  // namespace
}  // namespace sky::testing
