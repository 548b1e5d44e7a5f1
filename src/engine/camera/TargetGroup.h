#pragma once
// A weighted group of transforms that a virtual camera frames as one: its weighted centre and the
// radius of a sphere around that centre holding every weighted member's own sphere. Members are
// held weakly: one whose object is destroyed drops out by itself. Weight 0 keeps a member listed
// without letting it pull the camera.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace sky {

template <class T>
class FieldSet;

struct TargetGroupMember {
  Ref<Transform> target;
  float weight = 1.0f;
  float radius = 1.0f;

  static void Describe(FieldSet<TargetGroupMember>& f);
};

struct GroupBounds {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
  float totalWeight = 0.0f;
  bool empty = true;  // no weighted member: the centre is the group's own position
};

class TargetGroup : public Component {
 public:
  std::vector<TargetGroupMember> members;

  static void Describe(FieldSet<TargetGroup>& f);

  // Appends `target`, or gives an existing member the new weight and radius. O(members).
  void AddMember(Transform& target, float weight, float radius = 1.0f);
  // False when `target` was not a member. O(members).
  bool RemoveMember(const Transform& target);
  // Index in `members`, or -1. O(members).
  int FindMember(const Transform& target) const;
  // False when `target` is not a member.
  bool SetWeight(const Transform& target, float weight);
  // Drops members whose objects were destroyed. Bounds() skips them anyway.
  void RemoveDestroyed();
  // Members whose objects still exist.
  int memberCount() const;

  // Weighted centre of the live, active members with weight above 0, and the radius that holds
  // each one's sphere. O(members).
  GroupBounds Bounds() const;
};

}  // namespace sky
