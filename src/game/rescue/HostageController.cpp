/*
 * Takes a hanging hostage from the first touch to a rescue or a loss. A grab connects the body to
 * its joint and hands sideways movement to the platform's DragController; a wrapped release cuts
 * the joint and starts CheckStandSequence. That sequence polls for ground and then for rest before
 * it calls Hostage::Happy. Leaving the stand starts CheckFallingSequence, which can cancel the
 * landing check through the shared standCoroutine handle, and the death zone cancels it as well
 * before ending the game.
 */
#include "game/rescue/HostageController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rescue/Hostage.h"
#include "game/rescue/Projection.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

constexpr float kCheckEvery = 0.1f;
constexpr float kGroundSlack = 0.3f;
// Comparing squares avoids a square root. The limit stands for a speed of 0.00001 units per
// second.
constexpr float kAtRest = 1e-10f;  // squared speed
constexpr float kLossScreenDelay = 1.0f;
constexpr float kGlowSeconds = 1.5f;  // the landing glow's object outlives its particles
constexpr int kHideHostageTips = 2;

PanelManager* Screens(const sky::Component& asking) {
  GameManager& gm = GameContext::Of(asking).game();
  return gm.panelManager.get();
}

// Null when the panel manager, the HUD object or its component is absent, so callers must test the
// result.
HUDPanel* Hud(const sky::Component& asking) {
  PanelManager* panels = Screens(asking);
  sky::GameObject* hud = panels ? panels->hudPanel.get() : nullptr;
  return hud ? hud->GetComponent<HUDPanel>() : nullptr;
}

}  // namespace

void HostageController::Describe(sky::FieldSet<HostageController>& f) {
  f.Field("ropeWrapper", &HostageController::ropeWrapper)
      .Field("joint", &HostageController::joint)
      .Field("centerGlowParticle", &HostageController::centerGlowParticle)
      .Field("standLayer", &HostageController::standLayer)
      .Field("animator", &HostageController::animator);
}

void HostageController::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::PullUnwind});
  // These are fetched in Awake because Hostage::Start may call EnableControl, which needs the
  // rigid body. The parent is recorded while the body still hangs under it, since OnGrabbed
  // detaches the body and OnReleased needs the way back.
  rigidbody = GetComponent<sky::RigidBody>();
  projection = GetComponent<Projection>();
  hostage = gameObject().GetComponentInParent<Hostage>();
  parent = transform().parent();
  if (const sky::Collider* box = GetComponent<sky::Collider>()) {
    // Half the collider's height in world units: a size of 1.8 at a scale of 0.5 gives 0.45.
    // Without a collider the default from the header stays.
    distToGround = box->size.y * 0.5f * transform().lossyScale().y;
  }
}

void HostageController::Start() {
  player = GameContext::Of(*this).player();
  platform = gameObject().GetComponentInParent<Platform>();
  sky::WarmPool(centerGlowParticle.get(), 1);  // one landing per hostage
}

sky::ConfigurableJoint* HostageController::Joint() const {
  return joint ? joint->GetComponent<sky::ConfigurableJoint>() : nullptr;
}

void HostageController::SetState(int state) {
  if (animator) animator->SetInteger("state", state);
}

void HostageController::EnableControl() {
  if (joint) joint->SetActive(true);
  if (rigidbody) rigidbody->SetKinematic(false);
  controllable = true;
}

void HostageController::DisableControl() {
  // Blocks further touches and nothing else: the joint and the body's physics stay as they are.
  controllable = false;
}

bool HostageController::IsGrounded() const {
  // The ray starts at the body's position, so the half height reaches down to the feet and the
  // slack allows a small gap. With a half height of 0.45 it looks 0.75 down.
  return sky::Physics::Raycast(transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), nullptr,
                               distToGround + kGroundSlack, standLayer);
}

bool HostageController::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay() || !controllable) return false;
  // Starting a grab needs the player that Aim hands to the rope; later touch phases pass without
  // this test.
  return touch != RopeTouch::Down || player;
}

RopeWrapper* HostageController::RopeBand() const {
  return ropeWrapper.get();
}

void HostageController::OnGrabbing() {
  // Looked up at the first grab that finds one on the platform, then kept for later grabs.
  if (!dragController && platform) dragController = platform->dragController;
  if (projection) projection->ChangeLineRendererState(true);
  // While this is false, OnTriggerExit ignores the stand, so sliding the body past it during a
  // drag does not count as a fall.
  mouseUp = false;
}

RopeAim HostageController::Aim() {
  return {player.get(), ropeWrapper ? &ropeWrapper->transform() : &transform(), parent.get()};
}

void HostageController::OnGrabbed() {
  // From here the joint holds the body while it is dragged.
  if (sky::ConfigurableJoint* j = Joint()) j->SetConnectedBody(rigidbody.get());
  if (DragController* drag = dragController.get()) {
    // Direction, indicator object and start depth are all set before the controller is enabled at
    // the end, so it does not begin working with values from an earlier drag.
    drag->SetHorizontal();
    drag->indicatorChild = parent ? &parent->gameObject() : nullptr;
    drag->SetStartZ();
    drag->controllable = true;
  }
  // Detached with its world position kept, so the body is no longer carried by the hostage root
  // through the hierarchy. OnReleased puts it back under the root.
  transform().SetParent(nullptr, true);
  if (DragController* drag = dragController.get()) drag->SetEnabled(true);
}

void HostageController::OnReleased(bool fullyWrapped) {
  if (projection) projection->ChangeLineRendererState(false);
  // Done for both outcomes, before the wrap is tested, so the body is back under its root for a
  // new grab as well as for the drop.
  transform().SetParent(parent.get(), true);
  mouseUp = true;
  if (HUDPanel* hud = Hud(*this)) hud->ChangeHostageTip(kHideHostageTips);
  if (!fullyWrapped) return;  // still hanging on its joint, grabbable again
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::SlideHostage);
  SetState(4);
  controllable = false;
  // Cutting the joint is what lets the body fall. controllable is already false by now, so it
  // cannot be roped on the way down.
  if (sky::ConfigurableJoint* j = Joint()) j->SetConnectedBody(nullptr);
  if (DragController* drag = dragController.get()) {
    drag->controllable = false;
    drag->SetEnabled(false);
  }
  if (hostage) hostage->ChangeTurboParent();
  // Any earlier landing check ends first, so one handle stands for one running check and the stop
  // calls elsewhere reach it.
  StopSequence(standCoroutine);
  standCoroutine = StartSequence(CheckStandSequence());
}

// Looks for ground every 0.1 seconds instead of each frame. State 5 is set at the first ground
// hit, but the rescue waits until the body has also come to rest.
sky::Sequence HostageController::CheckStandSequence() {
  while (!IsGrounded()) co_await sky::Wait(kCheckEvery);
  SetState(5);
  // A missing rigid body keeps this loop waiting, so the code after it can use the body without a
  // test. A speed of 0.001 squares to 0.000001, which still counts as moving.
  while (!rigidbody || glm::dot(rigidbody->velocity(), rigidbody->velocity()) >= kAtRest) {
    co_await sky::Wait(kCheckEvery);
  }
  sky::Scene* scene = gameObject().scene();
  const sky::Prefab* glow = centerGlowParticle.get();
  if (scene && glow && glow->root()) {
    scene->Destroy(scene->Instantiate(*glow, transform().position(),
                                      glm::quat(glm::radians(glm::vec3(-90.0f, 0.0f, 0.0f)))),
                   kGlowSeconds);
  }
  // Freezing the body keeps a saved hostage from being pushed off the stand afterwards.
  rigidbody->SetConstraints(sky::kFreezeAll);
  // The hostage root leaves the platform's group before Happy runs, because Happy can lead through
  // the rig to the hook being added to that group.
  if (platform && parent) platform->RemoveMemberFromGroup(parent.get());
  if (hostage) hostage->Happy();
}

// Leaving the stand's trigger does not yet mean being in the air, so this polls until the ray
// finds no ground. Stopping the landing check then prevents a rescue in mid-fall; while ground is
// still found, that check runs on.
sky::Sequence HostageController::CheckFallingSequence() {
  while (IsGrounded()) co_await sky::Wait(kCheckEvery);
  StopSequence(standCoroutine);
  SetState(4);
}

void HostageController::OnTriggerEnter(sky::Collider& other) {
  if (!other.gameObject().CompareTag("HostageDeath")) return;
  // Stopped before anything else so that a landing check still running cannot report a rescue
  // after the loss.
  StopSequence(standCoroutine);
  // A loss like any other, named on the game-over screen and said at once on the HUD.
  GameOverPanel::Report(GameOverCause::HostageFell);
  if (HintBoard* hints = HintBoard::Of()) {
    hints->Clear();
    hints->RescueFailed(Hint::HostageFell);
  }
  // The state changes at once, while both panel changes below are given the same one-second delay,
  // so the HUD goes as the game-over screen comes.
  GameContext::Of(*this).game().SetState(GameState::GameOver);
  if (PanelManager* panels = Screens(*this)) {
    panels->ChangeState(Panels::HUDPanel, false, kLossScreenDelay);
    panels->ChangeState(Panels::GameOverPanel, true, kLossScreenDelay);
  }
}

void HostageController::OnTriggerExit(sky::Collider& other) {
  // Counts after a release, when mouseUp is true. An exit during a drag is ignored because the
  // joint still holds the body.
  if (!mouseUp || !other.gameObject().CompareTag("Stand")) return;
  StartSequence(CheckFallingSequence());
}

}  // namespace game
