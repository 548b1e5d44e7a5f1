/*
 * Keeps a shared list of enabled cameras, from which main() picks one, and turns a camera's
 * transform and lens fields into a view. OnEnable and OnDisable maintain the list. The point and
 * ray conversions build a new view on each call, so they follow camera moves and screen size
 * changes at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sky {

void Camera::Describe(FieldSet<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
}

// Enabled cameras in the order they were enabled; stale entries are dropped as found.
std::vector<Ref<Camera>>& Camera::Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

Camera* Camera::main() {
  auto& cameras = Enabled();
  // Clears dead entries first, so the loop and front() below meet only live cameras.
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  for (const Ref<Camera>& c : cameras)
    if (c->gameObject().CompareTag("MainCamera")) return c.get();
  // Without a tagged camera the one enabled earliest serves; null means none is enabled.
  return cameras.empty() ? nullptr : cameras.front().get();
}

void Camera::OnEnable() {
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

CameraView Camera::View() const {
  return View({Screen::width(), Screen::height()});
}

CameraView Camera::View(glm::ivec2 viewport) const {
  CameraSetup setup;
  setup.position = transform().position();
  setup.rotation = transform().rotation();
  setup.fieldOfView = fieldOfView;
  setup.nearClip = nearClipPlane;
  setup.farClip = farClipPlane;
  setup.viewport = viewport;
  return MakeCameraView(setup);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  return sky::WorldToScreenPoint(View(), world);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  return sky::ScreenPointToRay(View(), screenPoint);
}

}  // namespace sky
