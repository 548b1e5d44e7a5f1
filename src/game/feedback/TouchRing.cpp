#include "game/feedback/TouchRing.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace game {
namespace {

constexpr int kSegments = 32;  // enough for a round ring at the largest size
constexpr float kReferenceHeight = 1920.0f;
// How far in front of the camera the ring is drawn: nearer than anything in the level, farther
// than the near clip plane.
constexpr float kDepth = 1.5f;

}  // namespace

void TouchRing::Describe(sky::FieldSet<TouchRing>& f) {
  f.Field("startRadius", &TouchRing::startRadius)
      .Field("endRadius", &TouchRing::endRadius)
      .Field("width", &TouchRing::width)
      .Field("seconds", &TouchRing::seconds)
      .Field("color", &TouchRing::color);
}

sky::LineRenderer* TouchRing::Line() const {
  return line_.get();
}

void TouchRing::Awake() {
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  sky::GameObject* object = scene->CreateGameObject("TouchRing", &transform());
  line_ = object->AddComponent<sky::LineRenderer>();
  line_->SetPositionCount(kSegments + 1);  // closed: the last point meets the first
  line_->SetEnabled(false);
}

void TouchRing::Update() {
  if (!line_ || !sky::Input::GetTouchDown()) return;
  StopSequence(ring_);
  ring_ = StartSequence(RingSequence(sky::Input::touchPosition()));
}

sky::Sequence TouchRing::RingSequence(glm::vec2 screenPoint) {
  const float length = std::max(seconds, 1e-3f);
  for (float elapsed = 0.0f; elapsed < length; elapsed += sky::Time::unscaledDeltaTime()) {
    const float k = elapsed / length;
    const float opened = 1.0f - (1.0f - k) * (1.0f - k);  // fast out, settling at the end
    if (!Place(screenPoint, startRadius + (endRadius - startRadius) * opened, 1.0f - k)) break;
    line_->SetEnabled(true);
    co_await sky::NextFrame();
  }
  if (line_) line_->SetEnabled(false);
}

bool TouchRing::Place(glm::vec2 screenPoint, float radius, float alpha) {
  const sky::Camera* camera = sky::Camera::main();
  if (!camera || !line_) return false;
  const sky::Ray ray = camera->ScreenPointToRay(screenPoint);
  const sky::Transform& eye = camera->transform();
  const glm::vec3 forward = eye.rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 right = eye.rotation() * glm::vec3(1, 0, 0);
  const glm::vec3 up = eye.rotation() * glm::vec3(0, 1, 0);
  const float along = glm::dot(ray.direction, forward);
  if (along <= 1e-4f) return false;
  // From the eye, not the ray's origin (which lies on the near plane): the ring sits at kDepth.
  const glm::vec3 centre = eye.position() + ray.direction * (kDepth / along);
  // Reference pixels to metres at the ring's depth.
  const float metresPerPixel =
      2.0f * kDepth * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / kReferenceHeight;
  const float r = radius * metresPerPixel;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
    line_->SetPosition(i, centre + (right * std::cos(a) + up * std::sin(a)) * r);
  }
  line_->width = width * metresPerPixel;
  line_->SetColor({color.r, color.g, color.b, color.a * alpha});
  return true;
}

}  // namespace game
