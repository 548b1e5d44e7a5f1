#pragma once
// Private to the physics components: turning their scene fields and transforms into the world's
// setup structs, and the tolerances by which a transform counts as moved.

#include <memory>

#include "engine/physics/PhysicsTypes.h"

namespace sky {

class Collider;
class ConfigurableJoint;
class GameObject;
class Transform;

// The object's layer, or 0 for one outside 0..31 (reported when `report` is set).
uint32_t LayerOf(const GameObject& object, bool report = false);
// Scale with zero components replaced by a tiny value, so sizes never collapse to nothing.
glm::vec3 SafeScale(glm::vec3 scale);
// The collider's shape in world units, bad values replaced by defaults (reported when `report`
// is set: once when built, not on every step's comparison). `fromFields` caches the mesh made
// from the collider's mesh fields.
ShapeDef MakeShapeDef(const Collider& c, std::shared_ptr<const CollisionMesh>& fromFields,
                      bool report);
// Where the collider's shape sits: relative to a body's object, or in the world.
Pose LocalPoseIn(const Collider& c, const Transform& body);
Pose WorldPoseOf(const Collider& c);
// Limits, drives and anchors of a joint in world units and radians (bodies left null).
JointDef MakeJointDef(const ConfigurableJoint& j);
// Equal up to float noise from the transform hierarchy's matrix round trips.
bool PoseNear(const Pose& a, const Pose& b);
// Scales equal up to the noise a turning transform gives them (far below what rebuilds a shape).
bool ScaleNear(glm::vec3 a, glm::vec3 b);
// Everything in two shape setups that needs a rebuild when it changes (not pose, layer,
// material or user data).
bool SameGeometry(const ShapeDef& a, const ShapeDef& b);
// Everything in two joint setups except the bodies, anchors and drive targets.
bool SameJointSettings(const JointDef& a, const JointDef& b);

}  // namespace sky
