/*
 * Runs a chest that is roped, spins, opens and pays coins. Start enters it in its platform's
 * icontrolAbles, and EnableControl makes it answer the rope. Letting go of a fully wound band
 * marks it used and starts the spin, which Update turns frame by frame while a timed sequence
 * waits to stop it and open the lid.
 */
#include "game/encounters/Chest.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/encounters/RewardText.h"
#include "game/encounters/RopeSpin.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/player/RopeWrapper.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

constexpr float kSpinTime = 1.0f;
// At 60 frames per second each frame takes off about 8.3 degrees. Over kSpinTime the loss is 500,
// so a spinForce of up to about 500 runs out before the spin is stopped.
constexpr float kSpinDecay = 500.0f;  // degrees per frame, lost per second
constexpr int kReward = 25;
constexpr int kBossReward = 50;
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void Chest::Describe(sky::FieldSet<Chest>& f) {
  f.Field("animator", &Chest::animator)
      .Field("ropeWrapper", &Chest::ropeWrapper)
      .Field("spinForce", &Chest::spinForce)
      .Field("plusText", &Chest::plusText)
      .Field("effect", &Chest::effect)
      .Field("tip", &Chest::tip);
}

void Chest::EnableControl() {
  canControl = true;
  if (IsFirstLevel() && !used_) SetActive(tip, true);
}

void Chest::DisableControl() {
  canControl = false;
}

void Chest::StartSpin() {
  spin = true;
  StartSequence(StopSpinLater());
}

sky::Sequence Chest::StopSpinLater() {
  co_await sky::Wait(kSpinTime);
  StopSpin();
}

// Clears whatever angle the spin ended on before the lid opens.
void Chest::StopSpin() {
  spin = false;
  transform().SetRotation(kNoRotation);
  OpenChest();
}

void Chest::SpinMove() {
  SpinStep(transform(), spinForce);
}

void Chest::OpenChest() {
  if (animator) animator->SetTrigger("Open");
  // Lost while it spun (a shot still on its way): the lid opens, but nothing is won.
  if (!GameContext::Of(*this).InPlay()) return;
  GameManager& gm = GameContext::Of(*this).game();
  LevelManager* levels = gm.levelManager.get();
  // Without a level manager the ordinary 25 is paid; a boss level pays 50.
  const int reward = (levels && levels->CheckBossLevel()) ? kBossReward : kReward;
  PayLevelCoins(reward);
  ShowRewardText(plusText, transform().position(), reward);
  SetActive(effect, true);
  if (player) player->Complete();
}

void Chest::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::PullHide});
}

void Chest::Start() {
  player = GameContext::Of(*this).player();
  WarmRewardText(plusText);
  sky::Transform* parent = transform().parent();
  platform = parent ? parent->gameObject().GetComponentInParent<Platform>() : nullptr;
  if (!platform) {
    sky::Log::Error(
        sky::Str("Chest '", gameObject().name, "': no Platform above it; it never becomes usable"));
    return;
  }
  platform->icontrolAbles.emplace_back(this);
}

void Chest::Update() {
  if (!spin) return;
  if (spinForce > 0.0f) {
    spinForce -= kSpinDecay * sky::Time::deltaTime();
  } else {
    // Once the force is used up, the chest is held unrotated until the timed sequence ends the
    // spin.
    spinForce = 0.0f;
    transform().SetRotation(kNoRotation);
  }
  SpinMove();
}

bool Chest::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay() || !canControl) return false;
  // The used and player tests bind only a new grab; a drag or release passes on play and control
  // alone.
  return touch != RopeTouch::Down || (!used_ && player);
}

RopeWrapper* Chest::RopeBand() const {
  return ropeWrapper.get();
}

RopeAim Chest::Aim() {
  return {player.get(), ropeWrapper ? &ropeWrapper->transform() : nullptr, &transform()};
}

void Chest::OnGrabbed() {
  if (IsFirstLevel()) SetActive(tip, false);
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeChest);
}

void Chest::OnReleased(bool fullyWrapped) {
  // A release before the band was full leaves used_ unset, so the chest can be roped again.
  if (!fullyWrapped) return;
  used_ = true;
  StartSpin();
}

void Chest::OnDestroy() {
  // Takes out the entry made in Start, so the platform's list keeps no reference to a destroyed
  // chest. The platform is null if none was found.
  if (Platform* p = platform.get()) std::erase(p->icontrolAbles, sky::Ref<IControlAble>(this));
}

bool Chest::IsFirstLevel() const {
  GameManager& gm = GameContext::Of(*this).game();
  return gm.levelManager && gm.levelManager->GetLevel() == 1;
}

}  // namespace game
