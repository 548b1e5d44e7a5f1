/*
 * Builds small object trees in a harness scene and compares the world-space results of the
 * transform hierarchy with values worked out by hand. The tests change a parent or grandparent
 * between two reads or writes of a child, so a cached matrix or inverse that was not refreshed
 * shows up as a wrong position. Reparenting, sibling order and aiming are checked on the same kind
 * of tree.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// Measures the distance between the two vectors, so the tolerance bounds the whole offset and not
// each component.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-5f)
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Transform, WorldPoseFollowsTheParentChain) {
  testing::SceneHarness h;
  Transform& parent = h.Create("parent")->transform();
  Transform& child = h.Create("child", &parent.gameObject())->transform();
  parent.SetLocalPosition({1, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
  parent.SetLocalScale(glm::vec3(2.0f));
  child.SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), turns to
  // (2,0,0) and moves by (1,0,0) to (3,0,0).
  ExpectNear(child.position(), {3, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.lossyScale(), glm::vec3(2.0f));
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
  // The result keeps length 1 although the parent's scale is 2, because directions ignore scale.
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});

  // Cleared first, so that only the parent's move below can set it again.
  child.hasChanged = false;
  parent.SetLocalPosition({1, 5, 0});
  EXPECT_TRUE(child.hasChanged);  // a change up the chain marks the child
  ExpectNear(child.position(), {3, 5, 0});

  child.SetPosition({0, 0, 0});  // world setter goes through the parent
  ExpectNear(child.position(), {0, 0, 0});
  ExpectNear(child.localPosition(), parent.InverseTransformPoint({0, 0, 0}));
}

TEST(Transform, WorldSettersSeeTheLatestMoveOfEveryAncestor) {
  // Children placed in world space one after another share their parent's inverse until the
  // parent or one above it moves.
  testing::SceneHarness h;
  Transform& top = h.Create("top")->transform();
  Transform& parent = h.Create("parent", &top.gameObject())->transform();
  Transform& a = h.Create("a", &parent.gameObject())->transform();
  Transform& b = h.Create("b", &parent.gameObject())->transform();
  parent.SetLocalPosition({0, 1, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  a.SetPosition({1, 2, 3});
  // Moving the grandparent makes the inverse used for a out of date. With the old one, b would get
  // the same local position as a and land at (6,2,3).
  top.SetLocalPosition({5, 0, 0});
  b.SetPosition({1, 2, 3});
  ExpectNear(b.position(), {1, 2, 3});
  ExpectNear(a.position(), {6, 2, 3});  // carried along by the move above
  parent.SetLocalScale(glm::vec3(2.0f));
  // The parent now sits at (5,1,0) with scale 2. An inverse from before the scaling would put a at
  // (-5,-1,0).
  a.SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
  ExpectNear(a.position(), {0, 0, 0});
  ExpectNear(top.InverseTransformPoint({5, 0, 0}), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldOrLocalAsAsked) {
  testing::SceneHarness h;
  Transform& a = h.Create("a")->transform();
  Transform& b = h.Create("b")->transform();
  Transform& c = h.Create("c")->transform();
  a.SetLocalPosition({0, 10, 0});
  a.SetLocalEulerAngles({0, 0, 45});
  c.SetLocalPosition({1, 2, 3});
  c.SetParent(&a);  // keeps its world pose
  ExpectNear(c.position(), {1, 2, 3});
  // The dot product of two equal unit quaternions is 1. The same rotation with opposite signs
  // would give -1 and fail.
  EXPECT_NEAR(glm::dot(c.rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
  c.SetParent(&b, false);  // keeps its local values
  // b was never moved or turned, so world and local positions agree under it.
  ExpectNear(c.position(), c.localPosition());
  c.SetParent(nullptr);
  EXPECT_EQ(c.parent(), nullptr);
  EXPECT_EQ(b.childCount(), 0);

  // No cycles: a parent cannot become its child's child.
  b.SetParent(&a);
  // The request is ignored as a whole: a stays a root and b stays its child.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(b.IsChildOf(a));
  EXPECT_EQ(&b.root(), &a);

  c.SetParent(&a);
  // b is already a child of a, so c is appended at index 1. Moving c to 0 pushes b to 1.
  EXPECT_EQ(c.GetSiblingIndex(), 1);
  c.SetSiblingIndex(0);
  EXPECT_EQ(a.FirstChild(), &c);
  EXPECT_EQ(a.GetChild(1), &b);
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
  testing::SceneHarness h;
  Transform& t = h.Create("eye")->transform();
  t.SetPosition({1, 1, 1});
  // The targets include one straight behind (a half turn) and one straight above, where forward
  // runs along the vertical axis and cannot be crossed with it to find a sideways axis.
  for (glm::vec3 target :
       {glm::vec3(5, 1, 1), glm::vec3(1, 1, -4), glm::vec3(-2, 3, 7), glm::vec3(1, 9, 1)}) {
    t.LookAt(target);
    ExpectNear(t.forward(), glm::normalize(target - t.position()));
  }
}

}  // namespace
}  // namespace sky
