/*
 * Moves the object once per FixedUpdate from the joystick's readings, by one of four rules picked
 * with controllerDirection. Start fills an empty joystick reference from the scene; without a
 * joystick, or while the game is not in play, a step does nothing. Horizontal, Vertical and Line
 * head for a target point at up to moveSpeed units a second through MoveTowards, while Both covers
 * a fraction of the stick's offset each step.
 */
#include "game/touch/ControllerJoystickSmooth.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/touch/DynamicJoystick.h"

namespace game {
namespace {

constexpr float kMinMove = 0.1f;

// Returns `to` itself once it is within maxStep, so the object lands on it and never overshoots.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  if (length <= maxStep || length == 0.0f) return to;
  return from + d / length * maxStep;
}

}  // namespace

void ControllerJoystickSmooth::Describe(sky::FieldSet<ControllerJoystickSmooth>& f) {
  f.Field("controllerDirection", &ControllerJoystickSmooth::controllerDirection)
      .Field("joystick", &ControllerJoystickSmooth::joystick)
      .Field("moveSpeed", &ControllerJoystickSmooth::moveSpeed)
      .Field("rotateSpeed", &ControllerJoystickSmooth::rotateSpeed)
      .Field("range", &ControllerJoystickSmooth::range);
}

void ControllerJoystickSmooth::Start() {
  if (!joystick) FindJoystick();
}

void ControllerJoystickSmooth::FindJoystick() {
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  const std::vector<DynamicJoystick*> found = scene->FindObjectsOfType<DynamicJoystick>();
  if (!found.empty()) joystick = found.front();
}

void ControllerJoystickSmooth::FixedUpdate() {
  const DynamicJoystick* stick = joystick.get();
  if (!stick || !GameContext::Of(*this).InPlay()) return;
  Step(stick->Horizontal(), stick->Vertical(), sky::Time::deltaTime());
}

void ControllerJoystickSmooth::Step(float h, float v, float dt) {
  sky::Transform& t = transform();
  const glm::vec3 p = t.position();
  switch (controllerDirection) {
    case ControllerDirection::Horizontal: {
      glm::vec3 target = p + glm::vec3(1.0f, 0.0f, 0.0f) * h;
      // The limits are world x, not an offset from the start, so an object outside them is drawn
      // back even with the stick centred. std::clamp needs range to be zero or more. With
      // moveSpeed 10 and dt 0.02 a step is at most 0.2 units.
      target.x = std::clamp(target.x, -range, range);
      t.SetPosition(MoveTowards(p, target, moveSpeed * dt));
      return;
    }
    case ControllerDirection::Vertical: {
      glm::vec3 target = p + glm::vec3(0.0f, 0.0f, 1.0f) * v;
      target.z = std::clamp(target.z, -range, range);
      t.SetPosition(MoveTowards(p, target, moveSpeed * dt));
      return;
    }
    case ControllerDirection::Both: {
      const glm::vec3 d(h, 0.0f, v);
      // The normalize below needs a vector with some length.
      if (glm::length(d) <= kMinMove) return;
      const glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0.0f, 1.0f, 0.0f));
      // At rotateSpeed 10 and dt 0.02 a step covers 0.2 of the remaining turn; the clamp keeps a
      // long step from turning past the heading.
      t.SetRotation(glm::slerp(t.rotation(), look, std::clamp(rotateSpeed * dt, 0.0f, 1.0f)));
      t.SetPosition(glm::mix(p, p + d, std::clamp(moveSpeed * dt, 0.0f, 1.0f)));
      return;
    }
    case ControllerDirection::Line: {
      const bool centredH = h > -0.5f && h < 0.5f;
      const bool centredV = v > -0.5f && v < 0.5f;
      glm::vec3 target(0.0f);
      if (v > 0.5f && centredH)
        target = {p.x, p.y, range};
      else if (v < -0.5f && centredH)
        target = {p.x, p.y, -range};
      else if (h > 0.5f && centredV)
        target = {range, p.y, p.z};
      else if (h < -0.5f && centredV)
        target = {-range, p.y, p.z};
      // A reading of exactly zero on either axis holds the object still.
      if (h == 0.0f || v == 0.0f) return;
      const glm::vec3 facing(target.x - p.x, 0.0f, target.z - p.z);
      // At the target there is no direction to normalize, so the old facing stays.
      if (glm::length(facing) > 0.0f) {
        t.SetRotation(glm::quatLookAtLH(glm::normalize(facing), glm::vec3(0.0f, 1.0f, 0.0f)));
      }
      t.SetPosition(MoveTowards(p, target, moveSpeed * dt));
      return;
    }
  }
}

}  // namespace game
