#include "game/rewards/UIGaugeSystem.h"

#include "engine/core/Log.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/screens/LevelCompletePanel.h"

namespace game {
namespace {

constexpr float kEarnDelay = 2.0f;  // the player reads the amount before the button comes up

CoinManager* Coins() {
  GameManager* game = GameManager::Instance();
  return game ? game->coinManager.get() : nullptr;
}

}  // namespace

void UIGaugeSystem::Describe(sky::FieldSet<UIGaugeSystem>& f) {
  f.Field("earnText", &UIGaugeSystem::earnText)
      .Field("earn", &UIGaugeSystem::earn)
      .Message("Earn", &UIGaugeSystem::Earn);
}

void UIGaugeSystem::OnEnable() {
  paid_ = false;
  const CoinManager* coins = Coins();
  if (sky::UIText* label = earnText.get()) {
    label->text = sky::Str("+", coins ? coins->levelCoin : 0);
  }
  if (sky::GameObject* button = earn.get()) button->SetActive(false);
  StartSequence(_ShowEarn());
}

sky::Sequence UIGaugeSystem::_ShowEarn() {
  co_await sky::Wait(kEarnDelay);
  if (sky::GameObject* button = earn.get()) button->SetActive(true);
}

void UIGaugeSystem::Earn() {
  if (paid_) return;
  paid_ = true;
  if (CoinManager* coins = Coins()) coins->UpdateCoin(coins->levelCoin, false, true);
  LevelCompletePanel* complete = gameObject().GetComponentInParent<LevelCompletePanel>();
  if (!complete) {
    sky::Log::Error(sky::Str("UIGaugeSystem on '", gameObject().name,
                             "': not inside a level-complete screen; the level cannot end"));
    return;
  }
  complete->Replay();
}

}  // namespace game
