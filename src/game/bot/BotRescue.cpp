#include "game/bot/BotRescue.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/GrabScan.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"
#include "game/rescue/Hostage.h"
#include "game/rescue/HostageController.h"
#include "game/rescue/Pole.h"
#include "game/rescue/PoleController.h"
#include "game/rescue/Projection.h"
#include "game/rope/RopeWrapper.h"

namespace game {
namespace {

constexpr int kWrapTimeout = 120;      // frames a band may take before the bot lets go
constexpr int kLowerTimeout = 60 * 8;  // frames of holding a pole handle at most
constexpr int kSlideTimeout = 60 * 6;
constexpr float kSlideStep = 0.004f;  // finger travel per frame, in screen widths
constexpr float kOnStand = 0.3f;      // hostage this close to the stand's middle, in units
constexpr int kSafeFrames = 4;
constexpr float kReach = 26.0f;  // as far as the bot looks from the player for something to do
constexpr float kSteadyPixels = 1.5f;  // a target moving less than this per frame stands still
constexpr int kSteadyFrames = 3;       // the line stays safe this long before the drop

float ScreenWidth() {
  return static_cast<float>(sky::Screen::width());
}

glm::vec3 ScreenOf(const glm::vec3& world) {
  const sky::Camera* camera = sky::Camera::main();
  return camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f, 0.0f, -1.0f);
}

}  // namespace

bool BotRescue::Begin() {
  // The first kind with a target in reach is the one worked on, even while its target still
  // moves on screen: switching between targets would keep each from ever standing still.
  if (!Active()) BeginHook() || BeginPole() || BeginSlide();
  return Active();
}

bool BotRescue::InReach(const glm::vec3& world) const {
  const Player* player = GameContext::Of(*sky::Scene::Current()).player();
  return player && glm::distance(player->transform().position(), world) < kReach;
}

void BotRescue::Step() {
  ++frames_;
  switch (task_) {
    case Task::Hook:
      return StepHook();
    case Task::Pole:
      return StepPole();
    case Task::Slide:
      return StepSlide();
    case Task::None:
      return;
  }
}

void BotRescue::Reset() {
  if (Active()) hands_.up();
  task_ = Task::None;
  hook_ = {};
  pole_ = {};
  hostage_ = {};
  band_ = {};
}

bool BotRescue::Steady(glm::vec2 point) {
  const bool still = glm::length(point - lastPoint_) < kSteadyPixels;
  lastPoint_ = point;
  steadyFrames_ = still ? steadyFrames_ + 1 : 0;
  return steadyFrames_ >= kSteadyFrames;
}

void BotRescue::StartTask(Task task, glm::vec2 point) {
  task_ = task;
  frames_ = 0;
  finger_ = point;
  hands_.down(point);
}

void BotRescue::Finish() {
  hands_.up();
  task_ = Task::None;
  steadyFrames_ = 0;
}

BotRescue::BotRescue(Hands hands) : hands_(std::move(hands)) {
  // Room for a level's hooks, poles and hostages, so that the first scan in play fits.
  constexpr size_t kScan = 16;
  grabs_.reserve(bot::kGrabRoom);
  hooks_.reserve(kScan);
  handles_.reserve(kScan);
  bodies_.reserve(kScan);
}

bool BotRescue::HookWaiting() const {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanGrabs(*scene, grabs_, hooks_);
  for (const Hook* hook : hooks_) {
    if (hook->tip && hook->tip->activeInHierarchy()) return true;
  }
  return false;
}

// The hook whose hint is up, touched at its ring.
bool BotRescue::BeginHook() {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanGrabs(*scene, grabs_, hooks_);
  for (Hook* hook : hooks_) {
    if (!hook->tip || !hook->tip->activeInHierarchy()) continue;
    const glm::vec3 aim =
        hook->lookTarget ? hook->lookTarget->position() : hook->transform().position();
    glm::vec2 p;
    sky::GameObject* hit = hands_.touchPoint(aim, &p);
    if (!hit || hit != &hook->gameObject() || !InReach(aim)) continue;
    if (!Steady(p)) return true;
    if (hands_.tracing) hands_.trace(sky::Str("rope the hook ", hook->gameObject().name));
    hook_ = hook;
    band_ = hook->ropeWrapper;
    StartTask(Task::Hook, p);
    return true;
  }
  return false;
}

void BotRescue::StepHook() {
  hands_.move(finger_);
  const bool green = band_ && band_->wrapped;
  if (!green && frames_ < kWrapTimeout) return;
  hands_.trace(green ? "hook wrapped: swing" : "the hook's band never completed");
  Finish();
}

// A pole handle whose hostage still hangs tied (its binding rope shows).
bool BotRescue::BeginPole() {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanGrabs(*scene, grabs_, handles_);
  for (PoleController* handle : handles_) {
    const Pole* pole = handle->pole.get();
    const Hostage* tied = pole ? pole->hostage.get() : nullptr;
    if (!tied || !tied->rope || !tied->rope->activeInHierarchy()) continue;
    glm::vec2 p;
    const glm::vec3 aim = handle->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f);
    sky::GameObject* hit = hands_.touchPoint(aim, &p);
    if (!hit || hit != &handle->gameObject() || !InReach(aim)) continue;
    if (!Steady(p)) return true;
    hands_.trace("hold the pole's handle");
    pole_ = handle;
    StartTask(Task::Pole, p);
    return true;
  }
  return false;
}

void BotRescue::StepPole() {
  hands_.move(finger_);
  const Pole* pole = pole_ ? pole_->pole.get() : nullptr;
  const Hostage* tied = pole ? pole->hostage.get() : nullptr;
  const bool free = !tied || !tied->rope || !tied->rope->activeInHierarchy();
  if (!free && frames_ < kLowerTimeout) return;
  hands_.trace(free ? "the hostage is down" : "the hostage never came down");
  Finish();
}

// A hanging hostage that still hangs under its turbo.
bool BotRescue::BeginSlide() {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return false;
  bot::ScanGrabs(*scene, grabs_, bodies_);
  for (HostageController* body : bodies_) {
    if (!body->controllable || !body->rigidbody || !body->ropeWrapper) continue;
    if (!body->gameObject().activeInHierarchy()) continue;
    glm::vec2 p;
    const glm::vec3 aim = body->transform().position();
    sky::GameObject* hit = hands_.touchPoint(aim, &p);
    if (!hit || hit != &body->gameObject() || !InReach(aim)) continue;
    if (!Steady(p)) return true;
    hands_.trace("grab the hanging hostage");
    hostage_ = body;
    band_ = body->ropeWrapper;
    wrapped_ = false;
    safeFrames_ = 0;
    StartTask(Task::Slide, p);
    return true;
  }
  return false;
}

bool BotRescue::StandPosition(glm::vec3* at) const {
  const Hostage* hostage = hostage_ ? hostage_->hostage.get() : nullptr;
  const sky::Transform* rigTransform = hostage ? hostage->parent.get() : nullptr;
  const HangingTurbo* rig =
      rigTransform ? rigTransform->gameObject().GetComponent<HangingTurbo>() : nullptr;
  if (!rig) return false;
  for (const sky::Ref<sky::GameObject>& stand : rig->stands) {
    if (!stand || !stand->activeInHierarchy()) continue;
    *at = stand->transform().position();
    return true;
  }
  return false;
}

// Wait for the green band, then slide over the shown stand and let go once the line is safe.
void BotRescue::StepSlide() {
  HostageController* body = hostage_.get();
  if (!body || frames_ > kSlideTimeout) {
    hands_.trace("the slide took too long; letting go");
    return Finish();
  }
  if (!wrapped_) {
    hands_.move(finger_);
    wrapped_ = band_ && band_->wrapped;
    if (!wrapped_ && frames_ > kWrapTimeout) Finish();
    return;
  }
  glm::vec3 stand;
  if (!StandPosition(&stand)) return Finish();
  const float dx = ScreenOf(stand).x - ScreenOf(body->transform().position()).x;
  const Projection* guide = body->projection.get();
  const sky::LineRenderer* line = guide ? guide->lineRenderer.get() : nullptr;
  const bool safe = line && line->startColor == guide->safeColor;
  // Over the middle of the pad: within a third of a unit, as wide as the pad looks there.
  const float unit = std::abs(ScreenOf(stand + glm::vec3(1.0f, 0.0f, 0.0f)).x - ScreenOf(stand).x);
  if (std::abs(dx) > kOnStand * unit) {
    const float step = std::min(std::abs(dx), kSlideStep * ScreenWidth());
    finger_.x += dx > 0.0f ? step : -step;
    hands_.move(finger_);
    safeFrames_ = 0;
    return;
  }
  hands_.move(finger_);
  if (!safe || ++safeFrames_ < kSafeFrames) return;
  hands_.trace("the landing line is safe: drop");
  Finish();
}

}  // namespace game
