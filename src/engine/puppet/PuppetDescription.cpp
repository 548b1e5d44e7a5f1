/*
 * Supplies the body list a puppet is built from, and checks it. An empty list stands for the
 * built-in humanoid, both when resolving and when validating. Stored sizes stay unscaled:
 * ResolvedBodies works on a copy, so repeated calls do not compound the scale. Validate belongs
 * before the build, which relies on the order it checks: parents stand ahead of their children, so
 * a list index can serve as the parent link.
 */
#include "engine/puppet/PuppetDescription.h"

#include <set>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"

namespace sky {

void PuppetBodyDesc::Describe(FieldSet<PuppetBodyDesc>& f) {
  f.Field("bone", &PuppetBodyDesc::bone)
      .Field("parent", &PuppetBodyDesc::parent)
      .Field("position", &PuppetBodyDesc::position)
      .Field("capsuleCenter", &PuppetBodyDesc::capsuleCenter)
      .Field("radius", &PuppetBodyDesc::radius)
      .Field("length", &PuppetBodyDesc::length)
      .Field("capsuleAxis", &PuppetBodyDesc::capsuleAxis)
      .Field("mass", &PuppetBodyDesc::mass)
      .Field("twistAxis", &PuppetBodyDesc::twistAxis)
      .Field("swingAxis", &PuppetBodyDesc::swingAxis)
      .Field("lowTwist", &PuppetBodyDesc::lowTwist)
      .Field("highTwist", &PuppetBodyDesc::highTwist)
      .Field("swing1", &PuppetBodyDesc::swing1)
      .Field("swing2", &PuppetBodyDesc::swing2);
}

void PuppetDescription::Describe(FieldSet<PuppetDescription>& f) {
  f.Field("scale", &PuppetDescription::scale)
      .Field("bodies", &PuppetDescription::bodies)
      .Field("spineBone", &PuppetDescription::spineBone)
      .Field("hipsBone", &PuppetDescription::hipsBone)
      .Field("propBone", &PuppetDescription::propBone)
      .Field("propOffset", &PuppetDescription::propOffset);
}

namespace {

// Leaves the capsule axis at Y and the joint limits at their struct defaults; Limits, Hinge or the
// caller then changes what differs.
PuppetBodyDesc Body(const char* bone, const char* parent, glm::vec3 position, glm::vec3 center,
                    float radius, float length, float mass) {
  PuppetBodyDesc b;
  b.bone = bone;
  b.parent = parent;
  b.position = position;
  b.capsuleCenter = center;
  b.radius = radius;
  b.length = length;
  b.mass = mass;
  return b;
}

// Elbows and knees bend about the bone's x axis only.
PuppetBodyDesc Hinge(PuppetBodyDesc b, float low, float high) {
  b.twistAxis = {1.0f, 0.0f, 0.0f};
  b.swingAxis = {0.0f, 1.0f, 0.0f};
  // The range may be lopsided: elbows get -130 to 5 and knees -5 to 130, so they fold in opposite
  // directions.
  b.lowTwist = low;
  b.highTwist = high;
  b.swing1 = 5.0f;
  b.swing2 = 5.0f;
  return b;
}

// Twist is symmetric here, so 25 becomes -25 to 25, about the default Y axis that runs along the
// capsule.
PuppetBodyDesc Limits(PuppetBodyDesc b, float twist, float swing1, float swing2) {
  b.lowTwist = -twist;
  b.highTwist = twist;
  b.swing1 = swing1;
  b.swing2 = swing2;
  return b;
}

}  // namespace

std::vector<PuppetBodyDesc> PuppetDescription::Humanoid() {
  // Arms hang beside the chest with a hand's width of air so that a standing puppet does not
  // start in contact with itself; joined neighbours never collide.
  std::vector<PuppetBodyDesc> b;
  PuppetBodyDesc hips = Body("Hips", "", {0, 0.95f, 0}, {0, 0.02f, 0}, 0.12f, 0.34f, 12.0f);
  // This capsule lies across the body: 0.34 long on X, it reaches 0.17 to either side and so spans
  // the leg pivots at 0.1.
  hips.capsuleAxis = 0;
  b.push_back(hips);
  b.push_back(
      Limits(Body("Spine", "Hips", {0, 1.08f, 0}, {0, 0.18f, 0}, 0.14f, 0.42f, 16.0f), 25, 30, 25));
  b.push_back(
      Limits(Body("Head", "Spine", {0, 1.5f, 0}, {0, 0.13f, 0}, 0.11f, 0.26f, 5.0f), 40, 35, 30));
  for (const char* side : {"L", "R"}) {
    // The chest has radius 0.14 and the upper arm 0.055, so a pivot 0.27 out leaves 0.075 of air
    // between them.
    const float x = side[0] == 'L' ? -0.27f : 0.27f;
    const float legX = side[0] == 'L' ? -0.1f : 0.1f;
    const std::string s = side;
    PuppetBodyDesc upperArm =
        Limits(Body("", "Spine", {x, 1.44f, 0}, {0, -0.14f, 0}, 0.055f, 0.3f, 2.5f), 60, 75, 75);
    upperArm.bone = "UpperArm." + s;
    PuppetBodyDesc lowerArm =
        Hinge(Body("", "", {x, 1.14f, 0}, {0, -0.13f, 0}, 0.05f, 0.28f, 1.8f), -130, 5);
    lowerArm.bone = "LowerArm." + s;
    lowerArm.parent = upperArm.bone;
    PuppetBodyDesc upperLeg =
        Limits(Body("", "Hips", {legX, 0.9f, 0}, {0, -0.21f, 0}, 0.07f, 0.45f, 8.0f), 30, 70, 30);
    upperLeg.bone = "UpperLeg." + s;
    // Pivot at 0.48, centre 0.22 lower and half length 0.23 put the capsule's bottom 0.03 above
    // the point between the feet.
    PuppetBodyDesc lowerLeg =
        Hinge(Body("", "", {legX, 0.48f, 0}, {0, -0.22f, 0}, 0.06f, 0.46f, 4.5f), -5, 130);
    lowerLeg.bone = "LowerLeg." + s;
    lowerLeg.parent = upperLeg.bone;
    // Upper parts go in before the lower ones that name them as parent.
    b.push_back(upperArm);
    b.push_back(lowerArm);
    b.push_back(upperLeg);
    b.push_back(lowerLeg);
  }
  return b;
}

std::vector<PuppetBodyDesc> PuppetDescription::ResolvedBodies() const {
  std::vector<PuppetBodyDesc> out = bodies.empty() ? Humanoid() : bodies;
  const float s = scale > 0.0f ? scale : 1.0f;
  for (PuppetBodyDesc& b : out) {
    b.position *= s;
    b.capsuleCenter *= s;
    b.radius *= s;
    b.length *= s;
    // Mass follows volume: at scale 1.6 the factor is 4.096, so hips of 12 weigh about 49.2.
    // Angles and axes keep their values.
    b.mass *= s * s * s;
  }
  return out;
}

int FindBodyDesc(const std::vector<PuppetBodyDesc>& bodies, std::string_view bone) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i].bone == bone) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> PuppetDescription::Validate() const {
  std::vector<std::string> problems;
  // Written as a negated test so that NaN is reported too; the size checks below do the same.
  if (!(scale > 0.0f)) problems.push_back(Str("scale ", scale, " must be above 0"));
  const std::vector<PuppetBodyDesc> list = bodies.empty() ? Humanoid() : bodies;
  std::set<std::string> seen;
  int roots = 0;
  for (const PuppetBodyDesc& b : list) {
    if (b.bone.empty()) problems.push_back("a body has no bone name");
    if (!seen.insert(b.bone).second) problems.push_back(Str("bone '", b.bone, "' is listed twice"));
    if (b.parent.empty()) {
      ++roots;
    } else if (!seen.contains(b.parent)) {
      // The set holds only the bodies up to this one, so a parent further down the list counts as
      // unknown.
      problems.push_back(
          Str("body '", b.bone, "' has parent '", b.parent, "', which is not listed before it"));
    }
    if (!(b.radius > 0.0f) || !(b.length > 0.0f) || !(b.mass > 0.0f)) {
      problems.push_back(Str("body '", b.bone, "' needs a radius, length and mass above 0"));
    }
    if (b.capsuleAxis < 0 || b.capsuleAxis > 2) {
      problems.push_back(Str("body '", b.bone, "' has capsule axis ", b.capsuleAxis, " (0..2)"));
    }
  }
  if (roots != 1) problems.push_back(Str("exactly one body must have no parent, found ", roots));
  if (FindBodyDesc(list, spineBone) < 0) {
    problems.push_back(Str("spine bone '", spineBone, "' is not a body"));
  }
  if (FindBodyDesc(list, hipsBone) < 0) {
    problems.push_back(Str("hips bone '", hipsBone, "' is not a body"));
  }
  // An empty prop bone is allowed and means no slot; the spine and hips bones are required.
  if (!propBone.empty() && FindBodyDesc(list, propBone) < 0) {
    problems.push_back(Str("prop bone '", propBone, "' is not a body"));
  }
  return problems;
}

}  // namespace sky
