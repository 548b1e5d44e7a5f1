/*
 * Runs a chest that is wound with rope, spins and then pays out. Start lists it with its platform,
 * and EnableControl opens it to touches. A release with the band fully wrapped marks it used and
 * sets two things going side by side: Update turns it at a falling speed, while a timed sequence
 * ends the spin and opens the lid. The payout and the player's completion come last, in OpenChest,
 * and need the level still in play.
 */
#include "game/platforms/LevelEndChest.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/feedback/RewardText.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/RopeSpin.h"
#include "game/rope/RopeWrapper.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

constexpr float kSpinTime = 1.0f;
// A `spinForce` of 250 runs out in half a second, and the chest then stands straight for the rest
// of kSpinTime.
constexpr float kSpinDecay = 500.0f;  // degrees per frame, lost per second
constexpr int kReward = 25;
constexpr int kBossReward = 50;
// glm takes w first, so this is the identity.
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void LevelEndChest::Describe(sky::FieldSet<LevelEndChest>& f) {
  f.Field("animator", &LevelEndChest::animator)
      .Field("ropeWrapper", &LevelEndChest::ropeWrapper)
      .Field("spinForce", &LevelEndChest::spinForce)
      .Field("plusText", &LevelEndChest::plusText)
      .Field("effect", &LevelEndChest::effect)
      .Field("tip", &LevelEndChest::tip);
}

void LevelEndChest::EnableControl() {
  canControl = true;
  if (IsFirstLevel() && !used_) SetActive(tip, true);
}

void LevelEndChest::DisableControl() {
  canControl = false;
}

void LevelEndChest::StartSpin() {
  spin = true;
  StartSequence(StopSpinLaterSequence());
}

sky::Sequence LevelEndChest::StopSpinLaterSequence() {
  co_await sky::Wait(kSpinTime);
  StopSpin();
}

// Clears the flag so that Update turns the chest no further, then straightens it, since the spin
// may end at any angle.
void LevelEndChest::StopSpin() {
  spin = false;
  transform().SetRotation(kNoRotation);
  OpenChest();
}

void LevelEndChest::SpinMove() {
  SpinStep(transform(), spinForce);
}

void LevelEndChest::OpenChest() {
  if (animator) animator->SetTrigger("Open");
  // Lost while it spun (a shot still on its way): the lid opens, but nothing is won.
  if (!GameContext::Of(*this).InPlay()) return;
  GameManager& gm = GameContext::Of(*this).game();
  LevelManager* levels = gm.levelManager.get();
  // Without a level manager the chest pays the normal 25.
  const int reward = (levels && levels->CheckBossLevel()) ? kBossReward : kReward;
  PayLevelCoins(reward);
  ShowRewardText(plusText, transform().position(), reward);
  SetActive(effect, true);
  if (player) player->Complete();
}

void LevelEndChest::Awake() {
  RopeGrab::On(*this, {RopeOrder::RopeThenBand, RopeLetGo::PullUnwind, RopeLetGo::PullHide});
}

void LevelEndChest::Start() {
  player = GameContext::Of(*this).player();
  WarmRewardText(plusText);
  sky::Transform* parent = transform().parent();
  platform = parent ? parent->gameObject().GetComponentInParent<Platform>() : nullptr;
  if (!platform) {
    sky::Log::Error(
        sky::Str("Chest '", gameObject().name, "': no Platform above it; it never becomes usable"));
    return;
  }
  platform->controllables.emplace_back(this);
}

void LevelEndChest::Update() {
  if (!spin) return;
  if (spinForce > 0.0f) {
    spinForce -= kSpinDecay * sky::Time::deltaTime();
  } else {
    spinForce = 0.0f;
    transform().SetRotation(kNoRotation);
  }
  SpinMove();
}

bool LevelEndChest::RopeTouchable(RopeTouch touch) {
  if (!GameContext::Of(*this).InPlay() || !canControl) return false;
  // Only a new press needs an unused chest and a player; other touches pass on the checks above.
  return touch != RopeTouch::Down || (!used_ && player);
}

RopeWrapper* LevelEndChest::RopeBand() const {
  return ropeWrapper.get();
}

RopeAim LevelEndChest::Aim() {
  return {player.get(), ropeWrapper ? &ropeWrapper->transform() : nullptr, &transform()};
}

void LevelEndChest::OnGrabbed() {
  if (IsFirstLevel()) SetActive(tip, false);
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeChest);
}

void LevelEndChest::OnReleased(bool fullyWrapped) {
  if (!fullyWrapped) return;
  // Set before the spin, so new presses are refused from here on; a partly wrapped release has
  // returned above and leaves the chest free for another try.
  used_ = true;
  StartSpin();
}

void LevelEndChest::OnDestroy() {
  // The platform may be gone first, which leaves nothing to do; otherwise the entry is taken out
  // so that its list doesn't keep a destroyed chest.
  if (Platform* p = platform.get()) std::erase(p->controllables, sky::Ref<IControllable>(this));
}

bool LevelEndChest::IsFirstLevel() const {
  GameManager& gm = GameContext::Of(*this).game();
  return gm.levelManager && gm.levelManager->GetLevel() == 1;
}

}  // namespace game
