#include "game/duel/GrapplingGun.h"

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/duel/GrapplingHook.h"
#include "game/enemies/FaceManager.h"
#include "game/enemies/RagdollController.h"
#include "game/enemies/RagdollMovement.h"
#include "game/feedback/SoundManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/player/Rotation.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/UIPowerSlider.h"

namespace game {
namespace {

// The three flights: speed, arrival distance, what the arrival does, back to the target.
constexpr GrapplingGun::Flight kShot{2.0f, 1.0f, GrapplingGun::Arrival::KillPlayer, true};
constexpr GrapplingGun::Flight kStrike{30.0f, 1.0f, GrapplingGun::Arrival::KillHost, false};
constexpr GrapplingGun::Flight kReelIn{20.0f, 0.1f, GrapplingGun::Arrival::PullHook, false};
constexpr float kDuelSeconds = 3.0f;
constexpr float kWinningPower = 0.5f;  // exactly one half wins
constexpr float kShakeHalf = 0.5f;     // seconds per direction of the shaking
constexpr float kShakeForward = 8.0f;  // units per second along world z
constexpr float kShakeSide = 5.0f;     // units per second along world x
constexpr float kPulledFirstHalf = 1.0f;
constexpr float kStruckHookLife = 2.0f;
constexpr float kDroppedHookSize = 0.3f;

constexpr int kActionIdle = 0;
constexpr int kActionTug = 3;

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

HUDPanel* SceneHud(const sky::Component& asking) {
  GameManager& gm = GameContext::Of(asking).game();
  PanelManager* panels = gm.panelManager.get();
  sky::GameObject* hud = panels ? panels->hudPanel.get() : nullptr;
  return hud ? hud->GetComponent<HUDPanel>() : nullptr;
}

}  // namespace

void GrapplingGun::Describe(sky::FieldSet<GrapplingGun>& f) {
  f.Field("hook", &GrapplingGun::hook)
      .Field("hose", &GrapplingGun::hose)
      .Field("host", &GrapplingGun::host)
      .Field("hookPosition", &GrapplingGun::hookPosition)
      .Field("hookRotation", &GrapplingGun::hookRotation)
      .Field("meshRoot", &GrapplingGun::meshRoot)
      .Field("grapplingHook", &GrapplingGun::grapplingHook)
      .Field("moveSpeed", &GrapplingGun::moveSpeed);
}

UIPowerSlider* GrapplingGun::PowerSlider() const {
  const HUDPanel* hud = hudPanel ? hudPanel.get() : SceneHud(*this);
  sky::GameObject* bar = hud ? hud->powerSlider.get() : nullptr;
  return bar ? bar->GetComponent<UIPowerSlider>() : nullptr;
}

void GrapplingGun::Start() {
  platform = gameObject().GetComponentInParent<Platform>();
  if (hook) defaultRotation = hook->transform().localRotation();
  player = GameContext::Of(*this).player();
  hudPanel = SceneHud(*this);
  // The hose waits hidden until the first shot: its tube is built with the level instead.
  if (hose) {
    if (auto* tube = hose->GetComponentInChildren<sky::TubeRenderer>(true)) tube->Prepare();
  }
}

void GrapplingGun::Fly(sky::Transform* to, const Flight& flight) {
  target = to;
  moveSpeed = flight.speed;
  distance = flight.arrival;
  killPlayer = flight.effect == Arrival::KillPlayer;
  killHost = flight.effect == Arrival::KillHost;
  pullHook = flight.effect == Arrival::PullHook;
  look = flight.look;
  moveToTarget = true;
}

void GrapplingGun::Shoot() {
  sky::GameObject* flying = hook.get();
  if (out_ || !flying || HostDown()) return;  // one hook at a time, and only from a standing host
  if (!player) player = GameContext::Of(*this).player();
  if (!player) return;
  out_ = true;
  // The hook flies in the world, not with the host's swaying hand.
  flying->transform().SetParent(nullptr, true);
  SetActive(hose, true);
  if (hookRotation) hookRotation->SetEnabled(true);
  // At the player's gun hand, the height it flies in at, rather than at the feet.
  Fly(player->hand ? player->hand.get() : &player->transform(), kShot);
  pullAndPush = false;
  if (grapplingHook) grapplingHook->EnableController();
}

void GrapplingGun::Pull() {
  if (!out_ || !hook || killHost) return;  // a striking hook finishes its strike
  const bool duelCut = pullAndPush;
  StopSequence(tapCoroutine);
  Fly(hookPosition.get(), kReelIn);
  countDown = kPulledFirstHalf;
  pullAndPush = false;
  ShowPowerBar(false);
  if (RagdollController* h = host.get()) {
    if (FaceManager* faces = h->faceManager.get()) {
      SetActive(faces->scaredEmoji, false);
      faces->ChangeFace(FaceType::Angry);
      // The tug of war's end would have closed the eyes and freed the player; it never comes.
      if (duelCut) faces->ChangeActiveOfEyes(false);
    }
  }
  if (duelCut) {
    if (platform) platform->LookClosestEnemy();
    if (player) player->Controllable = true;
  }
  if (grapplingHook) grapplingHook->DisableController();
}

void GrapplingGun::Fight() {
  if (!out_ || !moveToTarget || !killPlayer) return;  // only a hook on its way to the player
  if (hook) hook->transform().SetParent(nullptr, true);
  pullAndPush = true;
  RagdollController* h = host.get();
  // The gun itself is no camera member; its holder is.
  if (platform && h) platform->LookChosenEnemy(&h->transform());
  ShowPowerBar(true);
  if (player) player->Controllable = false;
  if (h) {
    if (FaceManager* faces = h->faceManager.get()) {
      faces->ChangeActiveOfEyes(true);
      SetActive(faces->scaredEmoji, true);
      faces->ChangeFace(FaceType::Scared);
    }
    if (h->ragdollMovement && h->ragdollMovement->animator) {
      h->ragdollMovement->animator->SetInteger("Action", kActionTug);
    }
  }
  Stop();
  tapCoroutine = StartSequence(CheckTapCountSequence());
}

sky::Sequence GrapplingGun::CheckTapCountSequence() {
  co_await sky::Wait(kDuelSeconds);
  tapCoroutine = {};  // this sequence is ending; a Pull below must not stop it
  RagdollController* h = host.get();
  if (platform) platform->LookClosestEnemy();
  if (h && h->faceManager) h->faceManager->ChangeActiveOfEyes(false);
  pullAndPush = false;
  if (player) player->Controllable = true;
  const UIPowerSlider* bar = PowerSlider();
  if (bar && bar->GetSliderValue() >= kWinningPower) {
    KillHost();
    co_return;
  }
  if (h && h->ragdollMovement && h->ragdollMovement->animator) {
    h->ragdollMovement->animator->SetInteger("Action", kActionIdle);
  }
  Pull();
  // Lost already some other way (a punch meanwhile): the game-over screens are on their way.
  if (!player || !GameContext::Of(*this).InPlay()) co_return;
  player->GameOver(GameOverCause::TugOfWar);
  player->MoveToGun(hook ? &hook->transform() : nullptr);
}

void GrapplingGun::KillHost() {
  ShowPowerBar(false);
  if (grapplingHook) grapplingHook->DisableController();
  RagdollController* h = host.get();
  sky::Transform* spine = h && h->spine ? &h->spine->transform() : nullptr;
  Fly(spine, kStrike);
}

void GrapplingGun::Stop() {
  if (hookRotation) hookRotation->SetEnabled(false);
  moveToTarget = false;
}

void GrapplingGun::FixedUpdate() {
  const float dt = sky::Time::deltaTime();
  if (out_ && !killHost && !pullHook && HostDown()) Pull();
  if (moveToTarget) FlightStep(dt);
  if (pullAndPush) ShakeStep(dt);
}

bool GrapplingGun::HostDown() const {
  const RagdollController* h = host.get();
  if (!h) return true;
  return h->ragdollState == RagdollState::Dead || h->IsDragging() || h->GettingDamage() ||
         h->HasThrown();
}

void GrapplingGun::FlightStep(float dt) {
  sky::GameObject* flying = hook.get();
  sky::Transform* goal = target.get();
  if (!flying || !goal) {
    // What it flew at is gone (a struck host already removed): it stops where it is.
    Stop();
    return;
  }
  sky::Transform& t = flying->transform();
  const glm::vec3 to = goal->position();
  if (look) {
    const glm::vec3 away = 2.0f * t.position() - to;
    if (glm::distance(away, t.position()) > 1e-5f) t.LookAt(away);
  }
  const glm::vec3 from = t.position();
  const glm::vec3 delta = to - from;
  const float length = glm::length(delta);
  const float step = moveSpeed * dt;
  t.SetPosition(length <= step ? to : from + delta * (step / length));
  if (glm::distance(t.position(), to) < distance) Arrive();
}

void GrapplingGun::Arrive() {
  Stop();
  sky::Transform& t = hook->transform();
  if (killPlayer) {
    t.SetPosition(target->position());
    killPlayer = false;
    // A level already lost or won keeps its screens.
    if (player && GameContext::Of(*this).InPlay()) player->GameOver(GameOverCause::Hook);
  }
  if (pullHook) {
    pullHook = false;
    out_ = false;
    SetActive(hose, false);
    t.SetParent(meshRoot.get(), true);
    t.SetLocalPosition(target->localPosition());
    t.SetLocalRotation(defaultRotation);
  }
  if (killHost) {
    GameContext::Of(*this).sound().PlayClip(SoundType::ManDeath, 1.0f);
    // The touch box becomes a small solid, so the dropped hook lands instead of sinking away.
    if (sky::Collider* box = hook->GetComponent<sky::Collider>()) {
      box->isTrigger = false;
      box->touchable = false;
      box->size = glm::vec3(kDroppedHookSize);
      box->SetEnabled(true);
    }
    sky::RigidBody* body = hook->GetComponent<sky::RigidBody>();
    if (!body) body = hook->AddComponent<sky::RigidBody>();
    body->SetKinematic(false);
    body->WakeUp();
    if (RagdollController* h = host.get()) {
      h->SpawnHitParticle(true);
      h->Dead();
    }
    sky::Destroy(hook.get(), kStruckHookLife);
  }
}

void GrapplingGun::ShakeStep(float dt) {
  countDown -= dt;
  if (sky::GameObject* shaken = hook.get()) {
    const float sign = changeDirection ? 1.0f : -1.0f;
    const glm::vec3 move(-sign * kShakeSide, 0.0f, sign * kShakeForward);
    shaken->transform().SetPosition(shaken->transform().position() + move * dt);
  }
  if (countDown > 0.0f) return;
  countDown = kShakeHalf;
  changeDirection = !changeDirection;
}

void GrapplingGun::ShowPowerBar(bool shown) {
  if (!hudPanel) hudPanel = SceneHud(*this);
  if (HUDPanel* hud = hudPanel.get()) hud->ChangeTipState(shown);
}

void GrapplingGun::OnDestroy() {
  // A hook that left the gun (flying, shaking, falling from a struck host) is not its child.
  sky::GameObject* flying = hook.get();
  if (flying && !flying->transform().IsChildOf(transform())) sky::Destroy(flying);
}

}  // namespace game
