#pragma once
// The camera component: where the world is seen from. It looks along its object's +Z. The main
// camera (tagged "MainCamera", else the first one enabled) is what the renderer draws through,
// what touches are ray-cast through, and what the autoplay bot aims with.

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;

class Camera : public Component {
 public:
  float fieldOfView = 55.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 300.0f;

  static void Describe(FieldSet<Camera>& f);

  // The main camera of the current scene; null when no camera is enabled.
  static Camera* main();

  // The matrices for a viewport of the screen's size (Screen::width/height). O(1).
  CameraView View() const;
  CameraView View(glm::ivec2 viewport) const;
  // Screen pixels (top-left origin, y down) of a world point; z is the distance in front.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // The ray from the camera through a screen pixel.
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<Ref<Camera>>& Enabled();
};

}  // namespace sky
