#include "game/rope/DragController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace game {

namespace {

constexpr float kMinDepth = 8.0f;         // a held thing never comes nearer than this
constexpr float kRecaptureDelay = 0.2f;   // a drag held at its reach re-bases after this long
constexpr float kStartMoveSpeed = 10.0f;  // what every controller runs with, whatever the template
const glm::vec2 kStartStepUnit{60.0f, 60.0f};  // local units per screen width of finger travel

// The finger in pixels with y growing upwards, so that an upward swipe lifts the indicator (the
// touch input reports y downwards).
glm::vec3 FingerPosition() {
  const glm::vec2 p = sky::Input::touchPosition();
  return {p.x, static_cast<float>(sky::Screen::height()) - p.y, 0.0f};
}

// Below the lower bound gives the lower bound, otherwise above the upper bound gives the upper
// one: markers placed the wrong way round resolve to the lower marker, as the level designer
// sees them in the editor.
float ClampToMarkers(float value, float lower, float upper) {
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

// Pulls (x, y) radially back into the ellipse inscribed in the markers' rectangle.
glm::vec2 ClampToEllipse(glm::vec2 p, glm::vec2 lower, glm::vec2 upper) {
  const glm::vec2 centre = (lower + upper) * 0.5f;
  const glm::vec2 radius = glm::abs(upper - lower) * 0.5f;
  glm::vec2 d = p - centre;
  if (radius.x <= 0.0f) d.x = 0.0f;
  if (radius.y <= 0.0f) d.y = 0.0f;
  const float qx = radius.x > 0.0f ? d.x / radius.x : 0.0f;
  const float qy = radius.y > 0.0f ? d.y / radius.y : 0.0f;
  const float q = qx * qx + qy * qy;
  if (q <= 1.0f) return centre + d;
  return centre + d / std::sqrt(q);
}

}  // namespace

void DragController::Describe(sky::FieldSet<DragController>& f) {
  f.Field("moveSpeed", &DragController::moveSpeed)
      .Field("rotateSpeed", &DragController::rotateSpeed)
      .Field("rangeType", &DragController::rangeType)
      .Field("movementType", &DragController::movementType)
      .Field("ShowStop", &DragController::ShowStop)
      .Field("FollowRotate", &DragController::FollowRotate)
      .Field("unStop", &DragController::unStop)
      .Field("moveStepUnit", &DragController::moveStepUnit)
      .Field("moveRange", &DragController::moveRange)
      .Field("roteteAngleY", &DragController::rotateAngleY)
      .Field("handleMaxSpeed", &DragController::handleMaxSpeed)
      .Field("handleMaxAcceleration", &DragController::handleMaxAcceleration);
}

void DragController::SetLimits(const std::vector<sky::Ref<sky::Transform>>& markers) {
  limits.insert(limits.end(), markers.begin(), markers.end());
}

void DragController::SetStartZ() {
  sky::GameObject* indicator = indicatorChild.get();
  if (!indicator) return;
  startZ = std::max(indicator->transform().localPosition().z, kMinDepth);
}

void DragController::SetHorizontal() {
  horizontal = true;
}

void DragController::GetDistanceMove() {
  sky::GameObject* indicator = indicatorChild.get();
  if (!indicator) return;
  const bool rebase = chasing_ && capturedIndicator_ == indicatorChild;
  const glm::vec3 local = rebase ? handleTarget_ : indicator->transform().localPosition();
  if (!rebase) handleVelocity_ = glm::vec2(0.0f);
  posStart = FingerPosition();
  worldStartPos.x = moveStepUnit.x * posStart.x / deltaSpeed.x;
  worldDistance.x = worldStartPos.x - local.x;
  worldStartPos.y = moveStepUnit.y * posStart.y / deltaSpeed.y;
  worldDistance.y = worldStartPos.y - local.y;
  capturedIndicator_ = indicatorChild;
  setStartPosition = true;
}

void DragController::Movement() {
  sky::GameObject* indicator = indicatorChild.get();
  if (!indicator) return;
  sky::Transform& t = indicator->transform();
  posDistance = FingerPosition() - posStart;
  glm::vec3 p = t.localPosition();
  p.x = posDistance.x * moveStepUnit.x / deltaSpeed.x + worldStartPos.x - worldDistance.x;
  if (!horizontal) {
    p.y = moveStepUnit.y * posDistance.y / deltaSpeed.y + worldStartPos.y - worldDistance.y;
  }
  if (!ClampToRange(p)) return;
  handleTarget_ = p;
  chasing_ = true;
  if (ChasesInSteps()) return;  // FixedUpdate moves it
  t.SetLocalPosition(p);
}

bool DragController::ChasesInSteps() const {
  const bool bounded = std::isfinite(handleMaxSpeed) || std::isfinite(handleMaxAcceleration);
  return bounded && !horizontal;
}

void DragController::FixedUpdate() {
  sky::GameObject* indicator = indicatorChild.get();
  if (!indicator || !controllable || !chasing_ || !ChasesInSteps()) return;
  if (!sky::Input::GetTouch()) return;
  sky::Transform& t = indicator->transform();
  t.SetLocalPosition(Chase(t.localPosition(), handleTarget_, sky::Time::fixedDeltaTime()));
}

glm::vec3 DragController::Chase(const glm::vec3& from, const glm::vec3& to, float dt) {
  if (dt <= 0.0f) return from;
  const glm::vec2 gap(to.x - from.x, to.y - from.y);
  const float distance = glm::length(gap);
  // As fast as allowed, braking in time to stop on the point, never past it in one frame.
  const float speed =
      std::min({handleMaxSpeed, std::sqrt(2.0f * handleMaxAcceleration * distance), distance / dt});
  const glm::vec2 want = distance > 1e-6f ? gap / distance * speed : glm::vec2(0.0f);
  glm::vec2 change = want - handleVelocity_;
  const float most = handleMaxAcceleration * dt;
  if (glm::length(change) > most) change *= most / glm::length(change);
  handleVelocity_ += change;
  return {from.x + handleVelocity_.x * dt, from.y + handleVelocity_.y * dt, to.z};
}

bool DragController::ClampToRange(glm::vec3& p) {
  const bool bounded = limits.size() >= 4 && limits[0] && limits[1] && limits[2] && limits[3];
  if (rangeType == RangeType::RECTANGLE && !bounded) {
    if (!warnedLimits_) {
      sky::Log::Error(sky::Str("DragController '", gameObject().name, "': RECTANGLE needs four ",
                               "limit markers (has ", limits.size(), "); nothing is dragged"));
      warnedLimits_ = true;
    }
    return false;
  }
  if (bounded) {
    const glm::vec2 lower{limits[0]->localPosition().x, limits[2]->localPosition().y};
    const glm::vec2 upper{limits[1]->localPosition().x, limits[3]->localPosition().y};
    if (rangeType == RangeType::RECTANGLE) {
      p.x = ClampToMarkers(p.x, lower.x, upper.x);
      p.y = ClampToMarkers(p.y, lower.y, upper.y);
    } else {
      const glm::vec2 round = ClampToEllipse({p.x, p.y}, lower, upper);
      p.x = round.x;
      p.y = round.y;
    }
  }
  p.z = startZ;
  if (std::abs(p.x) >= moveRange.x || std::abs(p.y) >= moveRange.y) isReset = true;
  return true;
}

sky::Sequence DragController::RecaptureSequence() {
  co_await sky::Wait(kRecaptureDelay);
  recapture_ = {};
  resetTimer = 0.0f;
  isReset = false;
  if (indicatorChild && controllable) GetDistanceMove();
}

void DragController::Start() {
  if (sky::Scene* scene = gameObject().scene()) parentChild = scene->Find("HolderPlayer");
  moveSpeed = kStartMoveSpeed;
  moveStepUnit = kStartStepUnit;
  posCenter = glm::vec3(0.0f);
  const float width = static_cast<float>(std::max(1, sky::Screen::width()));
  deltaSpeed = glm::vec2(width, width);
}

void DragController::LateUpdate() {
  if (!indicatorChild || !controllable) return;
  if (!FollowRotate) {
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    if (transform().rotation() != level) transform().SetRotation(level);
  }
  if (sky::Input::GetTouch()) {
    if (!setStartPosition || capturedIndicator_ != indicatorChild) GetDistanceMove();
    Movement();
  }
  if (isReset && !recapture_) recapture_ = StartSequence(RecaptureSequence());
  if (sky::GameObject* holder = parentChild.get()) {
    holder->transform().SetEulerAngles(glm::vec3(0.0f, rotateAngleY, 0.0f));
  }
}

void DragController::OnDisable() {
  setStartPosition = false;
  chasing_ = false;
  // A pending re-base belongs to the drag that just ended; the next one captures anew anyway.
  StopSequence(recapture_);
  isReset = false;
  resetTimer = 0.0f;
}

}  // namespace game
