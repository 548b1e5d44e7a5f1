/*
 * Start and the two touch handlers here change no state.
 */
#include "game/drag/ControllerDetector.h"

namespace game {

void ControllerDetector::Start() {}

void ControllerDetector::OnTouchDown() {}

void ControllerDetector::OnTouchUp() {}

}  // namespace game
