#pragma once
// The build sheet of a puppet: which capsule bodies it has, where they sit in the standing pose,
// how heavy they are and how far each joint may bend. A plain record that prefabs fill in (or
// leave empty for the stock humanoid); Scaled() makes the boss-sized copy.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace sky {

template <class T>
class FieldSet;

// One body part. Positions are the joint pivots in the standing pose, relative to the puppet's
// root (the point between the feet, +z forward, +y up); the capsule hangs off the pivot.
struct PuppetBodyDesc {
  std::string bone;    // also the name of the body object and of the pose bone it follows
  std::string parent;  // bone of the body it is jointed to; empty for the root body (hips)
  glm::vec3 position{0.0f};
  glm::vec3 capsuleCenter{0.0f};  // in the bone's space
  float radius = 0.1f;
  float length = 0.4f;  // end to end, caps included
  int capsuleAxis = 1;  // 0 = X, 1 = Y, 2 = Z
  float mass = 5.0f;
  // Joint frame: twist about `twistAxis` within [lowTwist, highTwist], swing about the other two
  // axes within +-swing1 / +-swing2. Degrees.
  glm::vec3 twistAxis{0.0f, 1.0f, 0.0f};
  glm::vec3 swingAxis{1.0f, 0.0f, 0.0f};
  float lowTwist = -20.0f;
  float highTwist = 20.0f;
  float swing1 = 30.0f;
  float swing2 = 30.0f;

  static void Describe(FieldSet<PuppetBodyDesc>& f);
};

struct PuppetDescription {
  float scale = 1.0f;                  // applied on top of the bodies' sizes: 1.6 for the boss
  std::vector<PuppetBodyDesc> bodies;  // empty: the stock humanoid
  std::string spineBone = "Spine";     // decides back or front, anchors the landing test
  std::string hipsBone = "Hips";
  std::string propBone = "LowerArm.R";      // the hand that carries the prop slot; empty for none
  glm::vec3 propOffset{0.0f, -0.3f, 0.0f};  // slot position in the prop bone's space, unscaled

  static void Describe(FieldSet<PuppetDescription>& f);

  // The 11-body humanoid, about 1.8 tall at scale 1: hips, spine (chest), head, upper and lower
  // arms and legs.
  static std::vector<PuppetBodyDesc> Humanoid();

  // Bodies with `scale` applied (lengths x scale, masses x scale^3); the stock humanoid when the
  // list is empty.
  std::vector<PuppetBodyDesc> ResolvedBodies() const;

  // Problems that would make a broken puppet (unknown parent, parent listed after the child,
  // duplicate bones, non-positive sizes), one line each; empty when usable.
  std::vector<std::string> Validate() const;
};

// Index of the body with this bone, or -1.
int FindBodyDesc(const std::vector<PuppetBodyDesc>& bodies, std::string_view bone);

}  // namespace sky
