/*
 * Runs a prize from its place among the platform's enemies to its burst and removal. Start enters
 * it in the platform's enemy list and camera group, and Death takes it out of both. In between, a
 * rope released fully wrapped starts two sequences side by side: an endless spin, and a timed one
 * that stops the spin, bursts the shell, opens the chest and calls Death. The opening_ flag keeps
 * a second rope from starting this again.
 */
#include "game/bonus/BonusController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/camera/TargetGroup.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/bonus/BonusChest.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/feedback/RewardText.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/RopeSpin.h"
#include "game/rope/RopeWrapper.h"

namespace game {
namespace {

constexpr float kSpinTime = 1.0f;
constexpr float kChestAfterBurst = 0.1f;
constexpr float kGoneAfterChest = 1.0f;
constexpr float kPieceLifetime = 1.0f;
constexpr float kSpinStepDegrees = 40.0f;

glm::quat FacingFront() {
  return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

void BonusController::Describe(sky::FieldSet<BonusController>& f) {
  f.Field("ropeWrapper", &BonusController::ropeWrapper)
      .Field("chest", &BonusController::chest)
      .Field("spinParticle", &BonusController::spinParticle)
      .Field("mesh", &BonusController::mesh)
      .Field("bones", &BonusController::bones);
}

void BonusController::Spin() {
  SpawnSpinEffect(spinParticle, transform());
  // The handle is kept because SpinSequence has no end of its own; OpenChestSequence stops it.
  spinCoroutine = StartSequence(SpinSequence());
}

void BonusController::Death() {
  if (Platform* p = platform.get()) {
    if (p->LookTargetGroup) p->RemoveMemberFromGroup(&transform());
    // Erased before CheckPersonLeft below, so that the platform's test no longer finds this prize
    // in the list.
    std::erase(p->enemies, sky::Ref<sky::GameObject>(&gameObject()));
  }
  sky::Destroy(&gameObject());
  if (Platform* p = platform.get()) p->CheckPersonLeft();
}

sky::Sequence BonusController::SpinSequence() {
  for (;;) {
    SpinStep(transform(), kSpinStepDegrees);
    co_await sky::NextFixedStep();
  }
}

// Counted from the release, the burst comes at 1.0 s, the chest opens at 1.1 s and the prize goes
// at 2.1 s.
sky::Sequence BonusController::OpenChestSequence() {
  co_await sky::Wait(kSpinTime);
  // The spin stops before the rotation is set, or its next step would turn the prize away from the
  // front again.
  StopSequence(spinCoroutine);
  transform().SetRotation(FacingFront());
  Burst();
  co_await sky::Wait(kChestAfterBurst);
  // A missing chest costs only the payout: the sequence still reaches Death, so the platform can
  // be cleared.
  BonusChest* small = chest ? chest->GetComponent<BonusChest>() : nullptr;
  if (small) {
    small->OpenChest();
  } else {
    sky::Log::Error(sky::Str("BonusController '", gameObject().name,
                             "': its chest has no BonusChest; the prize pays nothing"));
  }
  co_await sky::Wait(kGoneAfterChest);
  Death();
}

void BonusController::Burst() {
  if (mesh) mesh->SetActive(false);
  for (const sky::Ref<sky::GameObject>& piece : bones) {
    sky::GameObject* p = piece.get();
    if (!p) continue;
    // Pieces leave the prize before they are shown, so they fall on their own and last their full
    // second.
    p->transform().SetParent(nullptr, true);
    if (auto* body = p->GetComponent<sky::RigidBody>()) body->SetKinematic(false);
    p->SetActive(true);
    sky::Destroy(p, kPieceLifetime);
  }
}

void BonusController::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::PullUnwind});
}

void BonusController::Start() {
  player = GameContext::Of(*this).player();
  WarmSpinEffect(spinParticle);
  // The chest may wait inactive inside the prize until it bursts: its text is warmed here.
  if (chest) {
    if (auto* small = chest->GetComponent<BonusChest>()) WarmRewardText(small->plusText);
  }
  sky::Transform* parent = transform().parent();
  platform = parent ? parent->gameObject().GetComponentInParent<Platform>() : nullptr;
  if (!platform) {
    sky::Log::Error(sky::Str("BonusController '", gameObject().name,
                             "': no Platform above it; the prize counts for nothing"));
    // Without a platform the prize still works, since Death tests the reference before each use.
    return;
  }
  platform->enemies.emplace_back(&gameObject());
  platform->AddMemberToGroup(&transform(), 1);
}

bool BonusController::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay()) return false;
  // Only a new touch is refused once opening; the later touches of a rope need nothing but play.
  return touch != RopeTouch::Down || (!opening_ && player);
}

RopeWrapper* BonusController::RopeBand() const {
  return ropeWrapper.get();
}

RopeAim BonusController::Aim() {
  return {player.get(), ropeWrapper ? &ropeWrapper->transform() : nullptr, &transform()};
}

void BonusController::OnReleased(bool fullyWrapped) {
  if (!fullyWrapped) return;
  // Set before the sequences start. A partial wrap returns above and leaves it false, so the prize
  // can be roped again.
  opening_ = true;
  Spin();
  StartSequence(OpenChestSequence());
}

}  // namespace game
