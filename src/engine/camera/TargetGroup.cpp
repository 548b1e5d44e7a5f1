/*
 * Maintains a list of weakly held, weighted transforms and reduces it to one centre and radius.
 * The editing methods find an entry through FindMember, by the transform's address, so AddMember
 * does not append one already listed. Bounds reads the list anew on each call and stores nothing,
 * so moves and weight changes show at once.
 */
#include "engine/camera/TargetGroup.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"

namespace sky {

void TargetGroupMember::Describe(FieldSet<TargetGroupMember>& f) {
  f.Field("target", &TargetGroupMember::target)
      .Field("weight", &TargetGroupMember::weight)
      .Field("radius", &TargetGroupMember::radius);
}

void TargetGroup::Describe(FieldSet<TargetGroup>& f) {
  f.Field("members", &TargetGroup::members);
}

int TargetGroup::FindMember(const Transform& target) const {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].target.get() == &target) return static_cast<int>(i);
  }
  return -1;
}

void TargetGroup::AddMember(Transform& target, float weight, float radius) {
  const int index = FindMember(target);
  if (index >= 0) {
    members[index].weight = weight;
    members[index].radius = radius;
    return;
  }
  members.push_back({Ref<Transform>(target), weight, radius});
}

bool TargetGroup::RemoveMember(const Transform& target) {
  const int index = FindMember(target);
  if (index < 0) return false;
  members.erase(members.begin() + index);
  return true;
}

bool TargetGroup::SetWeight(const Transform& target, float weight) {
  const int index = FindMember(target);
  if (index < 0) return false;
  members[index].weight = weight;
  return true;
}

void TargetGroup::RemoveDestroyed() {
  members.erase(std::remove_if(members.begin(), members.end(),
                               [](const TargetGroupMember& m) { return !m.target; }),
                members.end());
}

// Counts inactive and weightless members too, which Bounds leaves out.
int TargetGroup::memberCount() const {
  return static_cast<int>(std::count_if(members.begin(), members.end(),
                                        [](const TargetGroupMember& m) { return bool(m.target); }));
}

GroupBounds TargetGroup::Bounds() const {
  GroupBounds b;
  glm::vec3 sum(0.0f);
  for (const TargetGroupMember& m : members) {
    const Transform* t = m.target.get();
    if (!t || m.weight <= 0.0f || !t->gameObject().activeInHierarchy()) continue;
    sum += t->position() * m.weight;
    b.totalWeight += m.weight;
  }
  // Avoids a division by zero; `empty` stays true and the radius 0.
  if (b.totalWeight <= 0.0f) {
    b.centre = transform().position();
    return b;
  }
  b.empty = false;
  b.centre = sum / b.totalWeight;
  // A second pass, because the radius needs the finished centre: weights 1 and 3 at x = 0 and 4
  // give centre 3, and with radii of 1 the result is max(3 + 1, 1 + 1) = 4. Its filter must match
  // the first pass.
  for (const TargetGroupMember& m : members) {
    const Transform* t = m.target.get();
    if (!t || m.weight <= 0.0f || !t->gameObject().activeInHierarchy()) continue;
    b.radius =
        std::max(b.radius, glm::distance(t->position(), b.centre) + std::max(0.0f, m.radius));
  }
  return b;
}

}  // namespace sky
