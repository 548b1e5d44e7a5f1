/*
 * Switches the hook's touch flag together with its hint, and turns its model.
 */
#include "game/encounters/Hook.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/OffMeshLink.h"
#include "game/player/RopeWrapper.h"

namespace game {

void Hook::Describe(sky::FieldSet<Hook>& f) {
  f.Field("ropeWrapper", &Hook::ropeWrapper)
      .Field("lookTarget", &Hook::lookTarget)
      .Field("mesh", &Hook::mesh)
      .Field("offMeshLink", &Hook::offMeshLink)
      .Field("controllable", &Hook::controllable)
      .Field("tip", &Hook::tip);
}

void Hook::ChangeControllable(bool value) {
  controllable = value;
  if (tip) tip->SetActive(value);
}

// The rotation is set, not added, so repeated calls still give 180 degrees; false leaves the model
// as it is.
void Hook::ChangeRotation(bool change) {
  if (!change || !mesh) return;
  mesh->SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace game
