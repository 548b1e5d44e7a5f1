/*
 * Translates collider and joint components into the setup structs of the physics world, and
 * decides when a later setup differs enough to matter. The Make functions read the fields and the
 * transform's lossy scale, replacing unusable collider sizes in the result while the component
 * keeps its own values. The comparison functions then work with two kinds of tolerance: a tight
 * one for poses and scales, and a looser one for sizes and anchors, so that float noise from a
 * turning object does not pass for an edit.
 */
#include "engine/physics/ComponentDefs.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"

namespace sky {

namespace {

// The isfinite test rejects infinity, which would pass the comparison alone.
bool Positive(float v) {
  return std::isfinite(v) && v > 0.0f;
}

float Largest(glm::vec3 v) {
  return std::max({v.x, v.y, v.z});
}

std::shared_ptr<const CollisionMesh> MeshFromFields(const Collider& c) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = c.meshVertices;
  mesh->indices.reserve(c.meshIndices.size());
  // With 8 vertices, an index of -1 is stored as 8, the first one out of range.
  for (int i : c.meshIndices) {
    // A negative index becomes one past every vertex, which the world reports and skips.
    mesh->indices.push_back(i < 0 ? static_cast<uint32_t>(c.meshVertices.size())
                                  : static_cast<uint32_t>(i));
  }
  return mesh;
}

JointDrive Drive(const JointDriveSettings& d) {
  return JointDrive{d.positionSpring, d.positionDamper, d.maximumForce};
}

}  // namespace

uint32_t LayerOf(const GameObject& object, bool report) {
  if (object.layer >= 0 && object.layer < kLayerCount) return static_cast<uint32_t>(object.layer);
  if (report)
    Log::Error(Str("Physics: '", object.name, "' has layer ", object.layer,
                   ", outside 0..31; using layer 0"));
  return 0;
}

// Keeps the sign where it can: 0 becomes 1e-6 and -1e-8 becomes -1e-6. Infinite and NaN components
// also end up tiny, so the result can be multiplied into sizes without spreading them.
glm::vec3 SafeScale(glm::vec3 s) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(s[i]) < 1e-6f || !std::isfinite(s[i])) s[i] = s[i] < 0.0f ? -1e-6f : 1e-6f;
  }
  return s;
}

ShapeDef MakeShapeDef(const Collider& c, std::shared_ptr<const CollisionMesh>& fromFields,
                      bool report) {
  const std::string& name = c.gameObject().name;
  auto error = [report](const std::string& message) {
    if (report) Log::Error(message);
  };
  // A mirrored object has negative scale; the absolute value keeps extents, radii and heights
  // positive.
  const glm::vec3 scale = glm::abs(SafeScale(c.transform().lossyScale()));
  ShapeDef d;
  d.isTrigger = c.isTrigger;
  d.touchable = c.touchable;
  d.layer = LayerOf(c.gameObject(), report);
  d.friction = std::max(0.0f, c.friction);
  d.bounciness = std::clamp(c.bounciness, 0.0f, 1.0f);
  switch (c.shape) {
    case ColliderShape::Box: {
      d.type = ShapeType::Box;
      // A negative side counts by its length, so -2 works as 2. Zero and non-finite sides fail the
      // check below, and then all three sides become 1, not just the bad one.
      glm::vec3 size = glm::abs(c.size);
      if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z)) {
        error(Str("Physics: box collider on '", name, "' has size (", c.size.x, ", ", c.size.y,
                  ", ", c.size.z, "); every side must be above 0, using 1"));
        size = glm::vec3(1.0f);
      }
      d.halfExtents = 0.5f * size * scale;
      break;
    }
    case ColliderShape::Sphere:
      d.type = ShapeType::Sphere;
      d.radius = c.radius;
      if (!Positive(d.radius)) {
        error(Str("Physics: sphere collider on '", name, "' has radius ", c.radius, "; using 0.5"));
        d.radius = 0.5f;
      }
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3,
      // 2) becomes 1.5.
      d.radius *= Largest(scale);
      break;
    case ColliderShape::Capsule: {
      d.type = ShapeType::Capsule;
      int axis = c.direction;
      if (axis < 0 || axis > 2) {
        error(Str("Physics: capsule collider on '", name, "' has direction ", c.direction,
                  "; it must be 0 (X), 1 (Y) or 2 (Z), using Y"));
        axis = 1;
      }
      float radius = c.radius, height = c.height;
      if (!Positive(radius)) {
        error(
            Str("Physics: capsule collider on '", name, "' has radius ", c.radius, "; using 0.5"));
        radius = 0.5f;
      }
      // Unlike the radius, a height of 0 is accepted.
      if (!std::isfinite(height) || height < 0.0f) {
        error(Str("Physics: capsule collider on '", name, "' has height ", c.height, "; using 2"));
        height = 2.0f;
      }
      glm::vec3 across = scale;
      // Clearing the capsule's own axis leaves Largest to choose between the two sideways scales.
      // With axis 1, scale (2, 3, 1), radius 0.5 and height 2, the radius becomes 0.5 * 2 = 1 and
      // the height 2 * 3 = 6.
      across[axis] = 0.0f;
      d.capsuleAxis = axis;
      d.radius = radius * Largest(across);
      d.height = height * scale[axis];
      break;
    }
    case ColliderShape::ConvexMesh:
    case ColliderShape::TriangleMesh:
      d.type =
          c.shape == ColliderShape::ConvexMesh ? ShapeType::ConvexMesh : ShapeType::TriangleMesh;
      if (c.mesh) {
        d.mesh = c.mesh;
      } else {
        // Built once and then reused, because SameGeometry compares meshes by pointer: a new mesh
        // on each call would look like changed geometry every time.
        if (!fromFields) fromFields = MeshFromFields(c);
        d.mesh = fromFields;
      }
      d.meshScale = scale;
      // Only reported: the definition is still returned, with its empty mesh.
      if (d.mesh->vertices.empty()) {
        error(Str("Physics: mesh collider on '", name, "' has no vertices"));
      }
      break;
  }
  return d;
}

// Undoes the body's position and rotation but not its scale, so the offset stays in world units: a
// centre at world (7, 0, 0) on an unrotated body at (5, 0, 0) gives (2, 0, 0) whatever the body's
// scale.
Pose LocalPoseIn(const Collider& c, const Transform& body) {
  const Transform& t = c.transform();
  const glm::quat inverse = glm::inverse(body.rotation());
  return Pose{inverse * (t.TransformPoint(c.center) - body.position()), inverse * t.rotation()};
}

Pose WorldPoseOf(const Collider& c) {
  const Transform& t = c.transform();
  return Pose{t.TransformPoint(c.center), t.rotation()};
}

JointDef MakeJointDef(const ConfigurableJoint& j) {
  JointDef d;
  // The own anchor is scaled here, which is why it can carry float noise and is later compared
  // with a tolerance.
  d.anchor = j.anchor * SafeScale(j.transform().lossyScale());
  d.connectedAnchor = j.connectedAnchor;
  d.autoConfigureConnectedAnchor = j.autoConfigureConnectedAnchor;
  d.axis = j.axis;
  d.secondaryAxis = j.secondaryAxis;
  d.xMotion = j.xMotion;
  d.yMotion = j.yMotion;
  d.zMotion = j.zMotion;
  d.angularXMotion = j.angularXMotion;
  d.angularYMotion = j.angularYMotion;
  d.angularZMotion = j.angularZMotion;
  d.linearLimit = j.linearLimit;
  // The component holds angles in degrees and the definition in radians; 90 becomes about 1.571.
  // The linear limit is a length and passes unchanged.
  d.lowAngularXLimit = glm::radians(j.lowAngularXLimit);
  d.highAngularXLimit = glm::radians(j.highAngularXLimit);
  d.angularYLimit = glm::radians(j.angularYLimit);
  d.angularZLimit = glm::radians(j.angularZLimit);
  d.xDrive = Drive(j.xDrive);
  d.yDrive = Drive(j.yDrive);
  d.zDrive = Drive(j.zDrive);
  d.angularXDrive = Drive(j.angularXDrive);
  d.angularYZDrive = Drive(j.angularYZDrive);
  d.targetPosition = j.targetPosition;
  d.targetRotation = j.targetRotation;
  d.enableCollision = j.enableCollision;
  return d;
}

bool ScaleNear(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = glm::abs(a - b);
  // One reach serves all three axes and grows with the largest component of a: at most 1e-5 apart
  // for scales up to 1, but 1e-3 for a scale of 100.
  const float reach = 1e-5f * std::max(1.0f, Largest(glm::abs(a)));
  return d.x <= reach && d.y <= reach && d.z <= reach;
}

bool PoseNear(const Pose& a, const Pose& b) {
  const glm::vec3 dp = glm::abs(a.position - b.position);
  // Float spacing widens away from the origin, so the reach does too: 1e-6 within one unit of it,
  // 5e-4 at 500.
  const float reach = 1e-6f * std::max(1.0f, Largest(glm::abs(a.position)));
  if (dp.x > reach || dp.y > reach || dp.z > reach) return false;
  const glm::vec4 qa(a.rotation.x, a.rotation.y, a.rotation.z, a.rotation.w);
  glm::vec4 qb(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
  if (glm::dot(qa, qb) < 0.0f) qb = -qb;  // q and -q are the same rotation
  const glm::vec4 dq = glm::abs(qa - qb);
  return std::max({dq.x, dq.y, dq.z, dq.w}) <= 2e-6f;
}

namespace {

// Sizes and anchors come through the transform's lossy scale, which picks up float noise as the
// object turns; only a real change may rebuild a shape or joint.
bool Close(float a, float b) {
  // Relative above 1 and absolute below it: 200 and 200.01 match, as the tolerance is 0.02, while
  // 0.5 and 0.501 differ.
  return std::abs(a - b) <= 1e-4f * std::max({1.0f, std::abs(a), std::abs(b)});
}
// Each axis has its own tolerance, so a large side does not hide a change in a small one.
bool Close(glm::vec3 a, glm::vec3 b) {
  return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.z, b.z);
}

}  // namespace

bool SameGeometry(const ShapeDef& a, const ShapeDef& b) {
  return a.type == b.type && Close(a.halfExtents, b.halfExtents) && Close(a.radius, b.radius) &&
         Close(a.height, b.height) && a.capsuleAxis == b.capsuleAxis && a.mesh == b.mesh &&
         Close(a.meshScale, b.meshScale) && a.isTrigger == b.isTrigger &&
         a.touchable == b.touchable;
}

bool SameJointSettings(const JointDef& a, const JointDef& b) {
  // With auto-configuration on, a differing connectedAnchor is ignored, since the field is then
  // not the setting that places the anchor. Testing a's flag is enough because the flags have
  // already compared equal.
  const bool anchorsFixed = !a.autoConfigureConnectedAnchor;
  // Only the two anchors get a tolerance. The other values are copied or converted straight from
  // fields, so unchanged fields give identical numbers and an exact comparison is enough. Drive
  // targets are not compared at all.
  return Close(a.anchor, b.anchor) &&
         a.autoConfigureConnectedAnchor == b.autoConfigureConnectedAnchor &&
         (!anchorsFixed || Close(a.connectedAnchor, b.connectedAnchor)) && a.axis == b.axis &&
         a.secondaryAxis == b.secondaryAxis && a.xMotion == b.xMotion && a.yMotion == b.yMotion &&
         a.zMotion == b.zMotion && a.angularXMotion == b.angularXMotion &&
         a.angularYMotion == b.angularYMotion && a.angularZMotion == b.angularZMotion &&
         a.linearLimit == b.linearLimit && a.lowAngularXLimit == b.lowAngularXLimit &&
         a.highAngularXLimit == b.highAngularXLimit && a.angularYLimit == b.angularYLimit &&
         a.angularZLimit == b.angularZLimit && a.xDrive == b.xDrive && a.yDrive == b.yDrive &&
         a.zDrive == b.zDrive && a.angularXDrive == b.angularXDrive &&
         a.angularYZDrive == b.angularYZDrive && a.enableCollision == b.enableCollision;
}

}  // namespace sky
