#include "engine/assets/ComponentRegistry.h"
#include "game/touch/ControllerFollowFinger.h"
#include "game/touch/ControllerFollowFingerRotate.h"
#include "game/touch/ControllerJoystickSmooth.h"
#include "game/touch/DynamicJoystick.h"
#include "game/touch/SwipeDetector.h"
#include "game/touch/SwipeLogger.h"
#include "game/touch/TouchPlayground.h"

namespace game {

// The component types whose headers live in touch/, under their stored names (the strings assets
// and saves use).
void RegisterTouchComponents() {
  sky::ComponentRegistry::Register<ControllerFollowFinger>("ControllerFollowFinger");
  sky::ComponentRegistry::Register<ControllerFollowFingerRotate>("ControllerFollowFingerRotate");
  sky::ComponentRegistry::Register<ControllerJoystickSmooth>("ControllerJoystickSmooth");
  sky::ComponentRegistry::Register<DynamicJoystick>("DynamicJoystick");
  sky::ComponentRegistry::Register<SwipeDetector>("SwipeDetector");
  sky::ComponentRegistry::Register<SwipeLogger>("SwipeLogger");
  sky::ComponentRegistry::Register<TouchPlayground>("TouchPlayground");
}

}  // namespace game
