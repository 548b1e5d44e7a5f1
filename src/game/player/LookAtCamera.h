#pragma once
// Keeps its object's forward axis on the main camera (signs and markers that must stay readable).

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class Camera;
}

namespace game {

class LookAtCamera : public sky::Component {
 public:
  sky::Ref<sky::Camera> _camera;  // the main camera, taken before the first frame

  // Takes the main camera.
  void Start() override;
  // Turns to the camera's position; without a camera it keeps its pose.
  void Update() override;
};

}  // namespace game
