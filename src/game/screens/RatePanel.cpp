#include "game/screens/RatePanel.h"

#include "engine/animation/Animator.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/screens/Review.h"

namespace game {

void RatePanel::Describe(sky::FieldSet<RatePanel>& f) {
  f.Message("Rate", &RatePanel::Rate).Message("Close", &RatePanel::Close);
}

void RatePanel::Rate() {
  save::Set(save::kRate, 1);
  GameManager& game = GameContext::Of(*this).game();
  if (game.review) game.review->RateReview();
  Close();
}

void RatePanel::Close() {
  StartSequence(CloseSequence());
}

sky::Sequence RatePanel::CloseSequence() {
  if (sky::Animator* window = animator.get()) window->SetInteger("state", 1);
  co_await sky::Wait(1.0f);
  // Directly, not through the panel manager: the prompt is its own business.
  gameObject().SetActive(false);
}

void RatePanel::OnEnable() {
  animator = GetComponent<sky::Animator>();
  // A closing left over from an earlier showing would otherwise play again at once.
  if (sky::Animator* window = animator.get()) window->Rebind();
}

}  // namespace game
