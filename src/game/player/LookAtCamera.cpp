#include "game/player/LookAtCamera.h"

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace game {

void LookAtCamera::Start() {
  _camera = sky::Camera::main();
}

void LookAtCamera::Update() {
  // A camera swapped or destroyed after the start (a reloaded rig) is looked up again.
  if (!_camera) _camera = sky::Camera::main();
  const sky::Camera* camera = _camera.get();
  if (!camera) return;
  const glm::vec3 at = camera->transform().position();
  if (glm::distance(at, transform().position()) < 1e-5f) return;
  transform().LookAt(at);
}

}  // namespace game
