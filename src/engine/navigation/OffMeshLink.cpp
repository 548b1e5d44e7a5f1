/*
 * Reads both ends from their transforms at each call, so a moving end is followed, and lists the
 * link with the scene's NavigationSystem while it is enabled.
 */
#include "engine/navigation/OffMeshLink.h"

#include "engine/assets/Fields.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {

void OffMeshLink::Describe(FieldSet<OffMeshLink>& f) {
  f.Field("startTransform", &OffMeshLink::startTransform)
      .Field("endTransform", &OffMeshLink::endTransform)
      .Field("biDirectional", &OffMeshLink::biDirectional)
      .Field("activated", &OffMeshLink::activated)
      .Field("costModifier", &OffMeshLink::costModifier);
}

// An end is required but a start is not: without one the link's own position serves.
bool OffMeshLink::usable() const {
  return activated && isActiveAndEnabled() && static_cast<bool>(endTransform);
}

glm::vec3 OffMeshLink::startPosition() const {
  const Transform* start = startTransform.get();
  return start ? start->position() : transform().position();
}

glm::vec3 OffMeshLink::endPosition() const {
  const Transform* end = endTransform.get();
  // Falling back to the start gives a link of zero length, which usable() keeps out of
  // GatherLinks.
  return end ? end->position() : startPosition();
}

void OffMeshLink::OnEnable() {
  if (Scene* scene = gameObject().scene()) NavigationSystem::Of(*scene).Add(*this);
}

void OffMeshLink::OnDisable() {
  if (Scene* scene = gameObject().scene()) {
    if (NavigationSystem* nav = scene->GetSystem<NavigationSystem>()) nav->Remove(*this);
  }
}

}  // namespace sky
