/*
 * Enters the two camera rig components in the ComponentRegistry, each under its own class name as
 * the key.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"

namespace sky {

void RegisterCameraComponents() {
  ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
  ComponentRegistry::Register<TargetGroup>("TargetGroup");
}

}  // namespace sky
