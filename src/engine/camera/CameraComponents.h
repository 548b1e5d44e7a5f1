#pragma once
// Makes the camera rig's component types known to prefabs: "VirtualCamera" and "TargetGroup".
// Call once at start-up; idempotent.

namespace sky {

void RegisterCameraComponents();

}  // namespace sky
