/*
 * Drags an indicator with the finger and eases the object after it. A touch down captures the base
 * of the drag; on each frame with a touch MoveIndicator places and limits the indicator, then
 * Follow reads the position just written. Reaching the limit sets `isReset`, and Update captures a
 * new base after a short delay. The holder's rotation is written last, every frame, touched or
 * not.
 */
#include "game/touch/ControllerFollowFinger.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/touch/TouchFinger.h"

namespace game {
namespace {

constexpr float kRecaptureDelay = 0.2f;  // a drag held at the range's edge re-bases after this
// Shortest aim that still turns the object; it also keeps a zero vector out of normalize.
constexpr float kMinAim = 0.1f;

}  // namespace

void ControllerFollowFinger::Describe(sky::FieldSet<ControllerFollowFinger>& f) {
  f.Field("moveSpeed", &ControllerFollowFinger::moveSpeed)
      .Field("rotateSpeed", &ControllerFollowFinger::rotateSpeed)
      .Field("rangeType", &ControllerFollowFinger::rangeType)
      .Field("movementType", &ControllerFollowFinger::movementType)
      .Field("FollowRotate", &ControllerFollowFinger::FollowRotate)
      .Field("unStop", &ControllerFollowFinger::unStop)
      .Field("moveStepUnit", &ControllerFollowFinger::moveStepUnit)
      .Field("parentChild", &ControllerFollowFinger::parentChild)
      .Field("indicatorChild", &ControllerFollowFinger::indicatorChild)
      .Field("isHolder", &ControllerFollowFinger::isHolder)
      .Field("roteteAngleY", &ControllerFollowFinger::rotateAngleY);
}

void ControllerFollowFinger::Start() {
  if (sky::Scene* scene = gameObject().scene()) {
    // A "HolderPlayer" in the scene replaces the holder from the scene data; if none is found, the
    // field keeps its value.
    if (sky::GameObject* holder = scene->Find("HolderPlayer")) parentChild = holder;
  }
  // The range is measured from the centre, so a `moveStepUnit` of 10 allows -5 to 5.
  moveRange = moveStepUnit * 0.5f;
  posCenter = glm::vec3(0.0f);
  deltaSpeed = glm::vec2(ScreenWidthScale());
}

void ControllerFollowFinger::Capture() {
  sky::GameObject* indicator = indicatorChild.get();
  if (!indicator) return;
  const glm::vec3 local = indicator->transform().localPosition();
  // The indicator's present local x and z become part of the new base, so the drag goes on from
  // where the indicator stands.
  const FingerCapture c = CaptureFinger(moveStepUnit, deltaSpeed, {local.x, local.z});
  posStart = c.posStart;
  worldStartPos = c.worldStartPos;
  worldDistance = c.worldDistance;
}

void ControllerFollowFinger::Update() {
  if (!FollowRotate && transform().eulerAngles() != glm::vec3(0.0f)) {
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // Only a rectangle with Horizontal or Vertical movement is not free. In every other setup
  // `unStop` is cleared each frame, so a value set in the scene lasts only in those two.
  const bool free = rangeType != RangeType::RECTANGLE ||
                    movementType == ControllerDirection::Both ||
                    movementType == ControllerDirection::Line;
  if (free) {
    ShowStop = unStop = false;
  } else {
    ShowStop = true;
  }
  // Capturing has to precede the move, or the first frame of a touch would be measured from the
  // previous drag's base.
  if (sky::Input::GetTouchDown()) Capture();
  if (sky::Input::GetTouch()) {
    MoveIndicator();
    Follow();
  }
  // Further frames at the limit do not restart the timer, so a finger held there gets a new base
  // about every 0.2 s, roughly 12 frames at 60 per second.
  if (isReset) {
    resetTimer += sky::Time::deltaTime();
    if (resetTimer >= kRecaptureDelay) {
      resetTimer = 0.0f;
      isReset = false;
      Capture();
    }
  }
  if (sky::GameObject* holder = parentChild.get()) {
    holder->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, rotateAngleY, 0.0f))));
  }
}

void ControllerFollowFinger::MoveIndicator() {
  sky::GameObject* indicator = indicatorChild.get();
  if (!indicator) return;
  const glm::vec2 g = DraggedPoint({posStart, worldStartPos, worldDistance}, moveStepUnit,
                                   deltaSpeed, &posDistance);
  const float gx = g.x;
  const float gz = g.y;
  const float y = indicator->transform().localPosition().y;
  glm::vec3 goal(gx, y, gz);
  if (rangeType == RangeType::ROUND) {
    // The round range uses only the x half as its radius. With radius 5 and centre 0, a goal of
    // (6, 0, 8) is 10 away and is pulled back to (3, 0, 4).
    if (PointInsideSphere(goal, posCenter, moveRange.x) > moveRange.x) {
      goal = posCenter + glm::normalize(goal - posCenter) * moveRange.x;
      isReset = true;
    }
  } else {
    // Each axis is limited alone: with a half range of 5, a dragged x of 7 becomes 5.
    // `moveStepUnit` must not be negative, since clamp needs its lower bound below or equal to the
    // upper.
    goal.x = std::clamp(gx, -moveRange.x, moveRange.x);
    goal.z = std::clamp(gz, -moveRange.y, moveRange.y);
    if (std::abs(gx) >= moveRange.x || std::abs(gz) >= moveRange.y) isReset = true;
  }
  indicator->transform().SetLocalPosition(goal);
}

void ControllerFollowFinger::Follow() {
  sky::GameObject* indicatorObject = indicatorChild.get();
  if (!indicatorObject) return;
  const glm::vec3 indicator = indicatorObject->transform().localPosition();
  const glm::vec3 own = transform().localPosition();
  if (FollowRotate) {
    glm::vec3 aim = indicator - own;
    // With `unStop` the direction is the indicator's own local position rather than its offset
    // from the object.
    if (unStop) {
      aim = indicator;
      const float length = glm::length(aim);
      if (length > moveStepUnit.x) aim *= moveStepUnit.x / length;
    }
    aim.y = 0.0f;
    if (glm::length(aim) > kMinAim) {
      const glm::quat look = glm::quatLookAtLH(glm::normalize(aim), glm::vec3(0.0f, 1.0f, 0.0f));
      transform().SetLocalRotation(
          glm::slerp(transform().localRotation(), look, std::clamp(rotateSpeed, 0.0f, 1.0f)));
    }
  }
  glm::vec3 target = own;
  switch (movementType) {
    case ControllerDirection::Horizontal:
      // With `unStop` the target stays ahead of the object: at 3 with the indicator at 4 it is 5,
      // and it moves on every frame until the indicator is back at 0. Otherwise the object settles
      // on the indicator.
      target.x = unStop ? own.x + indicator.x * 0.5f : indicator.x;
      break;
    case ControllerDirection::Vertical:
      target.z = unStop ? own.z + indicator.z * 0.5f : indicator.z;
      break;
    case ControllerDirection::Both:
    case ControllerDirection::Line:
      target.x = indicator.x;
      target.z = indicator.z;
      break;
  }
  // A `moveSpeed` of 10 at 0.02 s gives 0.2, a fifth of the remaining gap; the upper limit of 1
  // stops a long frame from overshooting the target.
  const float t = std::clamp(moveSpeed * sky::Time::deltaTime(), 0.0f, 1.0f);
  transform().SetLocalPosition(glm::mix(own, target, t));
}

float ControllerFollowFinger::PointInsideSphere(glm::vec3 point, glm::vec3 center, float radius) {
  (void)radius;
  return glm::distance(point, center);
}

}  // namespace game
