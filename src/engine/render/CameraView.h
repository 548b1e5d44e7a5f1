#pragma once
// What a camera sees, as plain matrices, and the conversions between world points and screen
// pixels that touch hit tests and the autoplay bot need. Cameras look along their local +Z with
// +Y up and +X to the screen's right (left-handed view, like every forward() in the game).
// Screen points are pixels from the top-left corner, y down, as the window reports touches.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sky {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct CameraSetup {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 55.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 300.0f;
  glm::ivec2 viewport{540, 960};  // pixels
};

struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::ivec2 viewport{540, 960};
};

// Builds the matrices. O(1).
CameraView MakeCameraView(const CameraSetup& setup);
// Pixel position of a world point; z is the distance in front of the camera (negative behind).
glm::vec3 WorldToScreenPoint(const CameraView& view, glm::vec3 world);
// Ray from the camera's near plane through a pixel.
Ray ScreenPointToRay(const CameraView& view, glm::vec2 pixel);

}  // namespace sky
