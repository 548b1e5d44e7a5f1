/*
 * Start looks up the chest's physics and animation parts, and OpenChest, which takes effect once,
 * frees the chest and starts the sequence that pays the coins and shows the amount.
 */
#include "game/bonus/BonusChest.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/feedback/RewardText.h"

namespace game {
namespace {

constexpr float kPayDelay = 0.75f;
constexpr int kReward = 10;

}  // namespace

void BonusChest::Describe(sky::FieldSet<BonusChest>& f) {
  f.Field("plusText", &BonusChest::plusText).Field("coinParticle", &BonusChest::coinParticle);
}

void BonusChest::OpenChest() {
  if (opened_) return;
  opened_ = true;
  // BonusController destroys the prize 1 s after this call, so the chest leaves it before the rest
  // of the opening.
  transform().SetParent(nullptr, true);
  if (boxCollider) boxCollider->SetEnabled(true);
  if (rigidbody) rigidbody->SetKinematic(false);
  if (animator) animator->SetTrigger("Open");
  if (coinParticle) coinParticle->SetActive(true);
  StartSequence(OpenChestSequence());
}

sky::Sequence BonusChest::OpenChestSequence() {
  co_await sky::Wait(kPayDelay);
  PayLevelCoins(kReward);
  ShowRewardText(plusText, transform().position(), kReward);
}

void BonusChest::Start() {
  boxCollider = GetComponent<sky::Collider>();
  rigidbody = GetComponent<sky::RigidBody>();
  animator = GetComponent<sky::Animator>();
  WarmRewardText(plusText);
}

}  // namespace game
