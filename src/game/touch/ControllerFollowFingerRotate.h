#pragma once
// Turns `center` by horizontal finger travel: the controller sits `radius` off the centre along
// the axis of `rotateType`, and the finger's x travel (times `moveStepUnit` per screen width)
// becomes a turn of `center` about that axis, counter-clockwise or clockwise.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

enum class RotateDirection : int32_t { RotateZ = 0, RotateY = 1, RotateX = 2 };

class ControllerFollowFingerRotate : public sky::Component {
 public:
  sky::Ref<sky::Transform> center;  // the object turned
  float speedRotate = 0.5f;         // 0.1 to 1
  float radius = 5.0f;              // 1 to 50
  int32_t charDirect = 1;           // +1 counter-clockwise, -1 clockwise
  RotateDirection rotateType = RotateDirection::RotateZ;
  std::string nameType = "RotateZ";
  std::string ccw = "CCW";
  glm::vec2 moveStepUnit{10.0f, 10.0f};
  glm::vec2 moveRange{0.0f};
  glm::vec2 worldStartPos{0.0f};
  glm::vec2 worldDistance{0.0f};
  glm::vec2 deltaSpeed{0.0f};
  glm::vec3 posStart{0.0f};
  glm::vec3 posDistance{0.0f};
  glm::vec3 indicator{0.0f};

  static void Describe(sky::FieldSet<ControllerFollowFingerRotate>& f);

  // Sets up the axis of `rotateType` and the turning sense, under `center`.
  void Start() override;
  void Update() override;

  // Set-ups per axis: controller at the origin moved `radius` along world up (Z), right (X) or
  // forward (Y); `center`'s turn reset.
  void RotateZ();
  void RotateX();
  void RotateY();
  // Turning sense, then the set-up of the current axis again.
  void CCW();
  void CW();
  void ResetTransform();
  // `center`'s turn for the indicator `value` (its x is the finger's travel in units).
  void RotatingAround(glm::vec3 value);

 private:
  void Place(const char* name, glm::vec3 axis);
  void Capture();
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::RotateDirection> {
  static constexpr const char* names[] = {"RotateZ", "RotateY", "RotateX"};
};
}  // namespace sky
