/*
 * Enters fourteen component classes in the engine's component registry, each under a string that
 * equals its C++ class name. Scene files name a component's class by such a string, so the
 * registration has to be done before a scene that uses one of these types is read.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/progression/ChestPanel.h"
#include "game/progression/ChestRoomGate.h"
#include "game/progression/ChestUI.h"
#include "game/progression/Prize.h"
#include "game/progression/SkyProp.h"
#include "game/progression/UIEnvironment.h"
#include "game/progression/UIStage.h"
#include "game/touch/ControllerFollowFinger.h"
#include "game/touch/ControllerFollowFingerRotate.h"
#include "game/touch/ControllerJoystickSmooth.h"
#include "game/touch/DynamicJoystick.h"
#include "game/touch/SwipeDetector.h"
#include "game/touch/SwipeLogger.h"
#include "game/touch/TouchPlayground.h"

namespace game {

// Component types of the environments' level bar, the chest room and the free-form touch
// controllers, by class name.
void RegisterMetaComponents() {
  // The class and the string are given separately. A class renamed in C++ still matches existing
  // scene files as long as its string stays as it is, and a new component needs its header
  // included above as well as a line here.
  sky::ComponentRegistry::Register<UIEnvironment>("UIEnvironment");
  sky::ComponentRegistry::Register<UIStage>("UIStage");
  sky::ComponentRegistry::Register<ChestPanel>("ChestPanel");
  sky::ComponentRegistry::Register<ChestUI>("ChestUI");
  sky::ComponentRegistry::Register<Prize>("Prize");
  sky::ComponentRegistry::Register<ChestRoomGate>("ChestRoomGate");
  sky::ComponentRegistry::Register<SkyProp>("SkyProp");
  sky::ComponentRegistry::Register<ControllerFollowFinger>("ControllerFollowFinger");
  sky::ComponentRegistry::Register<ControllerFollowFingerRotate>("ControllerFollowFingerRotate");
  sky::ComponentRegistry::Register<ControllerJoystickSmooth>("ControllerJoystickSmooth");
  sky::ComponentRegistry::Register<DynamicJoystick>("DynamicJoystick");
  sky::ComponentRegistry::Register<SwipeDetector>("SwipeDetector");
  sky::ComponentRegistry::Register<SwipeLogger>("SwipeLogger");
  sky::ComponentRegistry::Register<TouchPlayground>("TouchPlayground");
}

}  // namespace game
