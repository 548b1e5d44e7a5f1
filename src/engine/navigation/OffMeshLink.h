#pragma once
// A walking link between two places that the nav mesh does not join: the gap between platforms,
// a swing onto a hook in the air. Its ends are read live whenever an agent plans, so the end may be
// moved (or re-pointed at another transform) after the mesh was built. Agents cross it as a
// straight move of their own (NavMeshAgent::isOnOffMeshLink) and continue from the far end.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace sky {

template <class T>
class FieldSet;

class OffMeshLink : public Component {
 public:
  Ref<Transform> startTransform;  // empty: this object's own transform
  Ref<Transform> endTransform;    // empty: the link leads nowhere and is skipped
  bool biDirectional = true;
  bool activated = true;
  float costModifier = 1.0f;  // crossing cost = length * costModifier

  static void Describe(FieldSet<OffMeshLink>& f);

  // Whether planners may use the link now: activated, enabled and with an end.
  bool usable() const;
  glm::vec3 startPosition() const;
  glm::vec3 endPosition() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky
