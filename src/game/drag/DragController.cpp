/*
 * Binds the drag settings to their field keys; the limit, movement and frame methods defined here
 * have empty bodies and change no state.
 */
#include "game/drag/DragController.h"

namespace game {

// Each key is a string separate from the member it is bound to, so renaming a member does not
// rename its key. Keep the spelling of "roteteAngleY" matched to the data that uses it.
void DragController::Describe(sky::FieldSet<DragController>& f) {
  f.Field("moveSpeed", &DragController::moveSpeed)
      .Field("rotateSpeed", &DragController::rotateSpeed)
      .Field("rangeType", &DragController::rangeType)
      .Field("movementType", &DragController::movementType)
      .Field("ShowStop", &DragController::ShowStop)
      .Field("FollowRotate", &DragController::FollowRotate)
      .Field("unStop", &DragController::unStop)
      .Field("moveStepUnit", &DragController::moveStepUnit)
      .Field("moveRange", &DragController::moveRange)
      .Field("roteteAngleY", &DragController::roteteAngleY);
}

void DragController::SetLimits(const std::vector<sky::Ref<sky::Transform>>& limits) {}

void DragController::SetStartZ() {}

void DragController::SetHorizantal() {}

void DragController::GetDistanceMove() {}

void DragController::Movement() {}

void DragController::Start() {}

void DragController::LateUpdate() {}

void DragController::OnDisable() {}

}  // namespace game
