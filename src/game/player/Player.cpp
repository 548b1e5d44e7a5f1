#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"  // NavMeshAgent.h reads surfaces inline
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/feedback/SoundManager.h"
#include "game/platforms/IslandBounds.h"
#include "game/platforms/Platform.h"
#include "game/player/SwingArc.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/HintBoard.h"
#include "game/widgets/LevelSlider.h"

namespace game {
namespace {

constexpr float kArriveDistance = 1.5f;
constexpr float kGameOverStopDistance = 1.0f;  // the defeated player still walks to its mark
constexpr float kTapeSpin = 250.0f;            // degrees per second about the roll's X axis
constexpr float kStickDistance = 0.5f;         // the rope end sticks once this close
constexpr float kTensionMax = 20.0f;
constexpr float kTensionStep = 2.0f;  // per physics step: full after ten steps
constexpr float kLiftedAbove = 1.0f;  // the hand tilts up only for things this high
constexpr float kDetachedThrowPointScale = 0.3f;
constexpr float kCompleteScreenDelay = 1.0f;
constexpr float kFramedThrowHeight = 4.0f;  // how high over the island the camera follows a drag
// How far past the island's rim a held thing is still framed: the drag limits reach about this
// far beyond the rim of the widest island, and a body hangs below its handle.
constexpr float kFramedDragReach = 3.0f;
constexpr float kWalkFraming = 1.0f;    // radius framed around the walking player
constexpr float kFightFraming = 1.25f;  // and around the player at its fight: feet included
constexpr float kGameOverScreenDelay = 2.0f;

// Rope colours when no materials are named: yellow while winding, vivid green once wrapped.
constexpr glm::vec4 kRopeColours[] = {{1.0f, 0.85f, 0.1f, 1.0f}, {0.2f, 0.95f, 0.3f, 1.0f}};

PanelManager* Screens(const sky::Component& asking) {
  GameManager& gm = GameContext::Of(asking).game();
  return gm.panelManager.get();
}

LevelSlider* HudLevelSlider(const sky::Component& asking) {
  PanelManager* panels = Screens(asking);
  sky::GameObject* hud = panels ? panels->hudPanel.get() : nullptr;
  sky::Transform* first = hud ? hud->transform().FirstChild() : nullptr;
  return first ? first->gameObject().GetComponent<LevelSlider>() : nullptr;
}

// Hangs the body along the rope (its up towards the pivot), facing its horizontal travel. Right
// below the pivot, where the swing lands, that is upright again.
void HangAlong(sky::Transform& body, const glm::vec3& travel, const glm::vec3& toPivot) {
  const glm::vec2 flat(travel.x, travel.z);
  if (glm::length(flat) < 1e-4f || glm::length(toPivot) < 1e-4f) return;
  const glm::quat facing = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat lean = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(toPivot));
  body.SetRotation(lean * facing);
}

bool ValidColour(int index) {
  return index >= 0 && index < 2;
}

}  // namespace

void Player::Describe(sky::FieldSet<Player>& f) {
  f.Field("virtualCamera", &Player::virtualCamera)
      .Field("hose", &Player::hose)
      .Field("ropeHandPoint", &Player::ropeHandPoint)
      .Field("ropeThrowPoint", &Player::ropeThrowPoint)
      .Field("hand", &Player::hand)
      .Field("ropeMat", &Player::ropeMat)
      .Field("tapeMat", &Player::tapeMat)
      .Field("wrapperMat", &Player::wrapperMat)
      .Field("tape", &Player::tape)
      .Field("tapeRope", &Player::tapeRope)
      .Field("wind", &Player::wind)
      .Field("Controllable", &Player::Controllable)
      .Field("swingSpeed", &Player::swingSpeed);
}

void Player::MoveToTarget(sky::Transform* target, bool isSwinging) {
  if (wind) wind->SetActive(isSwinging);
  isSwinging_ = isSwinging;
  this->target = target;
  EnterPhase(Riding() ? PlayerPhase::Riding : PlayerPhase::Walking);
  // On the way the camera keeps the player in the picture too; at the fight it frames the enemies.
  // The box of the island left behind must not hold the next island's enemies.
  if (sky::VirtualCamera* camera = virtualCamera.get()) {
    camera->followFramingRadius = kWalkFraming;
    camera->clampGroup = false;
  }
}

void Player::MoveToGun(sky::Transform* gun) {
  target = gun;
  EnterPhase(Riding() ? PlayerPhase::Riding : PlayerPhase::Walking);
}

void Player::Stop() {
  if (phase_ == PlayerPhase::Walking) EnterPhase(PlayerPhase::Standing);
  if (phase_ == PlayerPhase::Riding) EnterPhase(PlayerPhase::Coasting);
}

void Player::EnterPhase(PlayerPhase next) {
  phase_ = next;
}

void Player::SetTargets(sky::Transform* ropeTarget, sky::Transform* handLookTarget) {
  this->ropeTarget = ropeTarget;
  this->handLookTarget = handLookTarget;
  // The rope's end rides on the target once it arrives: its slot is taken with the grab.
  const sky::Transform* end = ropeThrowPoint.get();
  if (ropeTarget && end && end->parent() != ropeTarget) ropeTarget->ReserveChildren(1);
}

void Player::ThrowRope() {
  ShowHose(true);
  SoundManager& sound = GameContext::Of(*this).sound();
  sound.PlaySingle(sound.shoot, 1.0f, 1.0f);
  throwRope_ = true;
  // The rope and whatever it holds stay in the picture while it is out, wherever the drag takes
  // it; the platform's enemies are framed over the island and a drag's reach past its rim (up to
  // a throw's height above it), so that one thrown away does not pull the camera after it.
  if (sky::VirtualCamera* camera = virtualCamera.get()) {
    camera->keepInView = ropeTarget;
    bool found = false;
    const sky::Bounds island =
        currentPlatform ? IslandBounds(currentPlatform->gameObject(), &found) : sky::Bounds{};
    camera->clampKeepInView = false;
    camera->clampGroup = found;
    const glm::vec3 reach(kFramedDragReach, 0.0f, kFramedDragReach);
    camera->keepInViewMin = island.min - reach;
    camera->keepInViewMax = island.max + reach + glm::vec3(0.0f, kFramedThrowHeight, 0.0f);
  }
}

void Player::PullRope() {
  ShowHose(false);
  ChangeRopeColor(0);
  if (hose) {
    hose->startTension = 0.0f;
    hose->endTension = 0.0f;
  }
  throwRope_ = false;
  if (sky::VirtualCamera* camera = virtualCamera.get()) camera->keepInView = {};
}

void Player::ChangeRopeColor(int matIndex) {
  tapeRotate_ = matIndex == 0;
  if (sky::TubeRenderer* tube = hose.get()) {
    if (matIndex >= 0 && matIndex < static_cast<int>(ropeMat.size())) {
      tube->SetMaterial(ropeMat[matIndex]);
    } else if (ropeMat.empty() && ValidColour(matIndex)) {
      tube->color = kRopeColours[matIndex];
    }
  }
  sky::MeshRenderer* strip =
      tapeRope ? tapeRope->GetComponentInChildren<sky::MeshRenderer>(true) : nullptr;
  if (!strip) return;
  if (matIndex >= 0 && matIndex < static_cast<int>(tapeMat.size())) {
    strip->SetMaterial(tapeMat[matIndex]);
  } else if (tapeMat.empty() && ValidColour(matIndex)) {
    strip->color = kRopeColours[matIndex];
  }
}

void Player::SetRopeTargetHost(sky::Transform* host) {
  ropeTargetHost = host;
}

bool Player::CheckPullRope(const sky::Transform* host) const {
  return host && ropeTargetHost.get() == host;
}

void Player::SetThrowPointParent() {
  if (!ropeThrowPoint || !hose) return;
  ropeThrowPoint->SetParent(hose->transform().parent());
  ropeThrowPoint->SetLocalScale(glm::vec3(kDetachedThrowPointScale));
}

void Player::HandLookToEnemy() {
  if (!handLookTarget || !target || !hand) return;
  const glm::vec3 look = handLookTarget->position();
  const bool lifted = look.y >= target->position().y + kLiftedAbove;
  const float y = lifted ? look.y : hand->position().y;
  hand->LookAt(glm::vec3(look.x, y, look.z));
}

void Player::ThrowRopeMovement() {
  if (!ropeTarget || !ropeThrowPoint) return;
  sky::Transform& end = *ropeThrowPoint;
  sky::Transform& stickTo = *ropeTarget;
  const glm::vec3 at = stickTo.position();
  if (glm::distance(end.position(), at) > kStickDistance) {
    end.SetPosition(at);
  } else {
    end.SetPosition(at);
    // From now on the end rides along with whatever is dragged.
    if (end.parent() != &stickTo) end.SetParent(&stickTo);
  }
  if (hose && hose->endTension < kTensionMax) hose->endTension += kTensionStep;
  HandLookToEnemy();
}

void Player::PullRopeMovement() {
  if (ropeThrowPoint && hose) {
    sky::Transform* rest = hose->transform().parent();
    if (ropeThrowPoint->parent() != rest) ropeThrowPoint->SetParent(rest);
  }
  if (ropeThrowPoint && ropeHandPoint) ropeThrowPoint->SetPosition(ropeHandPoint->position());
  if (hand) hand->SetLocalRotation(startHandRot);
}

void Player::Complete() {
  GameContext::Of(*this).game().SetState(GameState::Completed);
  PanelManager* panels = Screens(*this);
  if (!panels) return;
  panels->ChangeState(Panels::HUDPanel, false, 0.0f);
  panels->ChangeState(Panels::LevelCompletePanel, true, kCompleteScreenDelay);
}

void Player::GameOver(GameOverCause cause) {
  if (virtualCamera) virtualCamera->lookAt.reset();
  GameOverPanel::Report(cause);
  PanelManager* panels = Screens(*this);
  sky::GameObject* hudObject = panels ? panels->hudPanel.get() : nullptr;
  if (HUDPanel* hud = hudObject ? hudObject->GetComponent<HUDPanel>() : nullptr) hud->GetDamaged();
  if (HintBoard* hints = HintBoard::Of()) hints->Clear();  // nothing is left to do here
  if (camAnimator) camAnimator->SetBool("GameOver", true);
  GameContext::Of(*this).game().SetState(GameState::GameOver);
  if (!panels) return;
  panels->ChangeState(Panels::HUDPanel, false, kGameOverScreenDelay);
  panels->ChangeState(Panels::GameOverPanel, true, kGameOverScreenDelay);
}

void Player::Start() {
  if (virtualCamera) camAnimator = virtualCamera->gameObject().GetComponent<sky::Animator>();
  agent = GetComponent<sky::NavMeshAgent>();
  if (LevelSlider* slider = HudLevelSlider(*this)) slider->player = &transform();
  if (hand) startHandRot = hand->localRotation();
  hadThrowPoint_ = static_cast<bool>(ropeThrowPoint);
  AnchorHose();
  WakeHose();
}

void Player::WakeHose() {
  sky::TubeRenderer* tube = hose.get();
  if (!tube || &tube->gameObject() == &gameObject()) return;
  sky::GameObject& object = tube->gameObject();
  if (object.activeSelf()) return;
  // The hose first shows on a throw, in play: woken here its mesh and render slot are made as
  // the level loads. It is hidden again at once, before anything draws.
  object.SetActive(true);
  object.SetActive(false);
}

void Player::AnchorHose() {
  sky::TubeRenderer* tube = hose.get();
  if (!tube) return;  // a player that never draws its rope
  if (!ropeHandPoint || !ropeThrowPoint) {
    sky::Log::Warning(sky::Str("Player '", gameObject().name,
                               "': the hose needs ropeHandPoint and ropeThrowPoint; the rope "
                               "does not fly without them"));
    return;
  }
  // The rope runs from the gun to its flying end; a template that leaves an end open gets the
  // gun's rest point and the throw point (a gun skin may move the start to its own muzzle).
  if (!tube->start) {
    sky::Log::Warning(sky::Str("Player '", gameObject().name,
                               "': the hose has no start; it starts at ropeHandPoint"));
    tube->start = ropeHandPoint;
  }
  if (!tube->end) {
    sky::Log::Warning(sky::Str("Player '", gameObject().name,
                               "': the hose has no end; it ends at ropeThrowPoint"));
    tube->end = ropeThrowPoint;
  }
}

void Player::FixedUpdate() {
  const GameManager& gm = GameContext::Of(*this).game();
  if (gm.gameState == GameState::Play) {
    Walk();
    RopeStep();
    return;
  }
  if (gm.gameState == GameState::GameOver && Moving()) {
    if (!target) return;
    if (agent) agent->SetDestination(target->position());
    if (glm::distance(transform().position(), target->position()) < kGameOverStopDistance) Stop();
  }
}

void Player::Walk() {
  if (phase_ != PlayerPhase::Walking || !target) return;
  // The agent crosses between platforms (and onto hooks) over the off-mesh links.
  if (agent) agent->SetDestination(target->position());
  if (agent && agent->isOnOffMeshLink()) {
    if (isSwinging_ && CrossingLeadsToTarget()) {
      Swing();
      return;
    }
    if (!isSwinging_ && hanging_) {
      Drop();
      return;
    }
  }
  if (glm::distance(transform().position(), target->position()) >= kArriveDistance) return;
  if (sky::VirtualCamera* camera = virtualCamera.get()) camera->followFramingRadius = kFightFraming;
  Arrive();
  Stop();
}

bool Player::CrossingLeadsToTarget() const {
  const sky::OffMeshLinkData crossing = agent->currentOffMeshLinkData();
  return glm::distance(crossing.endPosition, target->position()) < kArriveDistance;
}

glm::vec3 Player::LinkLanding() const {
  return agent->currentOffMeshLinkData().endPosition + glm::vec3(0.0f, agent->baseOffset, 0.0f);
}

void Player::Swing() {
  if (!ropeTarget) return;  // nothing holds the rope: the agent crosses on its own
  hanging_ = true;          // once landed
  Ride(MakeSwingArc(ropeTarget->position(), transform().position(), LinkLanding(), swingSpeed));
}

void Player::Drop() {
  hanging_ = false;
  Ride(MakeHopArc(transform().position(), LinkLanding(), agent->speed));
}

template <class Path>
void Player::Ride(const Path& path) {
  // From here the sequence moves the player; the agent waits on the link until it lands.
  agent->autoTraverseOffMeshLink = false;
  EnterPhase(PlayerPhase::Riding);
  StartSequence(RideSequence(path));
}

template <class Path>
sky::Sequence Player::RideSequence(Path path) {
  sky::Transform& body = transform();
  const float start = sky::Time::time();
  float progress = 0.0f;
  while (progress < 1.0f) {
    co_await sky::NextFrame();
    progress = std::min(1.0f, (sky::Time::time() - start) / path.duration);
    const glm::vec3 was = body.position();
    const glm::vec3 now = path.PointAt(progress);
    body.SetPosition(now);
    HangAlong(body, now - was, path.UpAt(now));
  }
  Land();
}

void Player::Land() {
  EnterPhase(phase_ == PlayerPhase::Coasting ? PlayerPhase::Standing : PlayerPhase::Walking);
  // The agent takes over at the link's far end: in the air below a hook, or on the next island.
  if (!agent) return;
  agent->CompleteOffMeshLink();
  agent->autoTraverseOffMeshLink = true;
}

void Player::Arrive() {
  Platform* here = platform.get();
  if (!here) return;
  here->EnableControls();
  const PlatformType kind = here->platformType;
  const bool hookRoute = kind == PlatformType::Hook || kind == PlatformType::HostageHanging;
  if (!hookRoute) {
    platform.reset();
    return;
  }
  if (isSwinging_) {  // just landed on a hook
    if (wind) wind->SetActive(false);
    PullRope();
    here->ChangeLookTarget();
    return;
  }
  // First arrival on a hook route: the first hook (a hanging rig's waits for its hostage).
  here->ReadyToHook();
}

void Player::RopeStep() {
  if (!ropeThrowPoint && hadThrowPoint_) RecoverThrowPoint();
  if (!throwRope_) {
    PullRopeMovement();
    return;
  }
  if (tapeRotate_ && tape) tape->Rotate(glm::vec3(kTapeSpin * sky::Time::deltaTime(), 0.0f, 0.0f));
  ThrowRopeMovement();
}

void Player::RecoverThrowPoint() {
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  sky::Log::Warning(sky::Str("Player '", gameObject().name,
                             "': the rope's end went down with the thing it stuck to; a new end "
                             "is made at the hand"));
  sky::Transform* rest = hose ? hose->transform().parent() : &transform();
  sky::Transform& end = scene->CreateGameObject("RopeThrowPoint", rest)->transform();
  end.SetLocalScale(glm::vec3(kDetachedThrowPointScale));
  if (ropeHandPoint) end.SetPosition(ropeHandPoint->position());
  ropeThrowPoint = &end;
  if (hose) hose->end = &end;
  // The rope was out on the vanished thing: it comes in as on a release.
  if (throwRope_) PullRope();
}

void Player::ShowHose(bool visible) {
  sky::TubeRenderer* tube = hose.get();
  if (!tube) return;
  // A hose sitting on the player's own object is switched alone, never the player with it.
  if (&tube->gameObject() == &gameObject()) {
    tube->SetEnabled(visible);
    return;
  }
  tube->gameObject().SetActive(visible);
}

}  // namespace game
