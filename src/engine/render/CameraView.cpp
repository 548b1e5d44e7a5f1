/*
 * Turns a camera pose and lens into matrices once, then converts between world points and pixels
 * with them. MakeCameraView fills a CameraView that both conversions only read, so one view can
 * serve many points. Each conversion flips y, because clip space counts upwards and pixels count
 * downwards.
 */
#include "engine/render/CameraView.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

namespace sky {

CameraView MakeCameraView(const CameraSetup& s) {
  CameraView v;
  v.viewport = glm::max(s.viewport, glm::ivec2(1));
  v.position = s.position;
  v.forward = s.rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = s.rotation * glm::vec3(0, 1, 0);
  v.view = glm::lookAtLH(s.position, s.position + v.forward, up);
  const float aspect = float(v.viewport.x) / float(v.viewport.y);
  // Near stays above zero and far beyond near, because the projection divides by their difference.
  const float nearClip = std::max(s.nearClip, 1e-4f);
  const float farClip = std::max(s.farClip, nearClip * 1.01f);
  v.projection = glm::perspectiveLH_NO(glm::radians(std::clamp(s.fieldOfView, 1.0f, 179.0f)),
                                       aspect, nearClip, farClip);
  v.viewProjection = v.projection * v.view;
  return v;
}

glm::vec3 WorldToScreenPoint(const CameraView& v, glm::vec3 world) {
  const glm::vec4 clip = v.viewProjection * glm::vec4(world, 1.0f);
  const float depth = glm::dot(world - v.position, v.forward);
  // A point level with the eye has w near 0, which must not reach the division below.
  const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * v.viewport.x, (0.5f - ndc.y * 0.5f) * v.viewport.y,
                   depth);
}

Ray ScreenPointToRay(const CameraView& v, glm::vec2 pixel) {
  const glm::vec2 ndc(pixel.x / v.viewport.x * 2.0f - 1.0f, 1.0f - pixel.y / v.viewport.y * 2.0f);
  const glm::mat4 inverse = glm::inverse(v.viewProjection);
  // Depth -1 is the near plane and +1 the far one, matching the _NO projection.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  return ray;
}

}  // namespace sky
