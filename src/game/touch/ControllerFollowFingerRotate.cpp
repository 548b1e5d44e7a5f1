/*
 * Converts horizontal finger travel into an absolute rotation of the centre. Start picks the axis
 * name and the sense, which leads through ResetTransform to Place, and then parents the controller
 * to the centre. From then on each touched update moves a virtual indicator and RotatingAround
 * computes the whole turn from it again, so nothing accumulates in the rotation itself. The
 * indicator outlives a touch, so the next drag carries on from the angle reached.
 */
#include "game/touch/ControllerFollowFingerRotate.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "game/touch/TouchFinger.h"

namespace game {

void ControllerFollowFingerRotate::Describe(sky::FieldSet<ControllerFollowFingerRotate>& f) {
  f.Field("center", &ControllerFollowFingerRotate::center)
      .Field("speedRotate", &ControllerFollowFingerRotate::speedRotate)
      .Field("radius", &ControllerFollowFingerRotate::radius)
      .Field("charDirect", &ControllerFollowFingerRotate::charDirect)
      .Field("rotateType", &ControllerFollowFingerRotate::rotateType)
      .Field("moveStepUnit", &ControllerFollowFingerRotate::moveStepUnit);
}

void ControllerFollowFingerRotate::Start() {
  if (!center) {
    sky::Log::Error(sky::Str("ControllerFollowFingerRotate on '", gameObject().name,
                             "': no center to turn; the controller stays idle"));
    return;
  }
  // Must be set before CW or CCW runs, since ResetTransform chooses the set-up by this name.
  nameType = sky::EnumNames<RotateDirection>::names[static_cast<int>(rotateType)];
  // Zero counts as counter-clockwise, and either call normalizes charDirect to -1 or 1, so its
  // size never scales the turn.
  if (charDirect < 0) {
    CW();
  } else {
    CCW();
  }
  transform().SetParent(center.get(), true);
  moveRange = moveStepUnit * 0.5f;
  deltaSpeed = glm::vec2(ScreenWidthScale());
}

// Clears the indicator together with the centre's rotation, so that zero travel and zero turn
// match again. The offset is added after the move to the origin, so repeated calls do not drift
// outwards.
void ControllerFollowFingerRotate::Place(const char* name, glm::vec3 axis) {
  nameType = name;
  transform().SetPosition(glm::vec3(0.0f));
  indicator = glm::vec3(0.0f);
  if (sky::Transform* turned = center.get()) {
    turned->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  transform().SetPosition(transform().position() + axis * radius);
}

void ControllerFollowFingerRotate::RotateZ() {
  Place("RotateZ", glm::vec3(0.0f, 1.0f, 0.0f));
}

void ControllerFollowFingerRotate::RotateX() {
  Place("RotateX", glm::vec3(1.0f, 0.0f, 0.0f));
}

void ControllerFollowFingerRotate::RotateY() {
  Place("RotateY", glm::vec3(0.0f, 0.0f, 1.0f));
}

void ControllerFollowFingerRotate::CCW() {
  charDirect = 1;
  ccw = "CCW";
  ResetTransform();
}

void ControllerFollowFingerRotate::CW() {
  charDirect = -1;
  ccw = "CW";
  ResetTransform();
}

void ControllerFollowFingerRotate::ResetTransform() {
  if (nameType == "RotateX") return RotateX();
  if (nameType == "RotateY") return RotateY();
  // Any name other than the two above ends up here.
  RotateZ();
}

void ControllerFollowFingerRotate::Capture() {
  // The virtual indicator takes the place of a scene object as the dragged point, which lets a new
  // touch resume without a jump.
  const FingerCapture c = CaptureFinger(moveStepUnit, deltaSpeed, {indicator.x, indicator.z});
  posStart = c.posStart;
  worldStartPos = c.worldStartPos;
  worldDistance = c.worldDistance;
}

void ControllerFollowFingerRotate::Update() {
  if (!center) return;
  if (sky::Input::GetTouchDown()) Capture();
  if (!sky::Input::GetTouch()) return;
  const glm::vec2 g = DraggedPoint({posStart, worldStartPos, worldDistance}, moveStepUnit,
                                   deltaSpeed, &posDistance);
  indicator.x = g.x;
  indicator.z = g.y;
  RotatingAround(indicator);
}

void ControllerFollowFingerRotate::RotatingAround(glm::vec3 value) {
  sky::Transform* turned = center.get();
  if (!turned) return;
  const glm::vec3 p = turned->position();
  float angle = glm::degrees(std::atan2(p.y, p.x));
  glm::vec3 axis(0.0f, 0.0f, 1.0f);  // world forward
  // The turn axis differs from the offset axis used in Place: RotateX offsets along x but turns
  // about y, RotateY offsets along z and turns about x, RotateZ offsets along y and turns about z.
  if (nameType == "RotateX") {
    angle -= 90.0f;
    axis = glm::vec3(0.0f, 1.0f, 0.0f);
  } else if (nameType == "RotateY") {
    angle -= 90.0f;
    axis = glm::vec3(1.0f, 0.0f, 0.0f);
  } else {
    angle += 90.0f;
  }
  // With the centre at the origin atan2 gives 0, so RotateZ has angle 90; an indicator x of 1 at
  // speed 0.5 and sense 1 then turns it 45 degrees.
  const float degrees = value.x * angle * speedRotate * static_cast<float>(charDirect);
  turned->SetLocalRotation(glm::angleAxis(glm::radians(degrees), axis));
}

}  // namespace game
