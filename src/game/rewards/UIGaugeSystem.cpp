/*
 * Pays out the level's coins through one of two buttons. Earn goes through an interstitial or,
 * without ads or network, straight on to ContinueAfterAd, which starts the fly-in. EarnMultiply
 * stops the wheel, stores the product in the multiply button's UISpread and leaves the video and
 * the start of the fly-in to UIRewardedButton. The amount travels in UISpread::value, so it has to
 * be written before Spread runs. With less than one coin both buttons skip ads and fly-in and end
 * the level.
 */
#include "game/rewards/UIGaugeSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/NetworkManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/rewards/Rounding.h"
#include "game/rewards/UIRewardedButton.h"
#include "game/rewards/UIWheel.h"
#include "game/screens/LevelCompletePanel.h"
#include "game/widgets/UIButtonInteractable.h"
#include "game/widgets/UISpread.h"

namespace game {
namespace {

constexpr float kEarnDelay = 2.0f;  // the wheel gets its chance before the plain button comes up

// Read afresh on each call; without a coin manager the result is 0, which both buttons treat as
// nothing to pay.
int LevelCoins(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  const CoinManager* coins = game.coinManager.get();
  return coins ? coins->levelCoin : 0;
}

bool Connected(const sky::Component& asking) {
  return GameContext::Of(asking).network().CheckInternetConnection();
}

// Looks for a component on the button's own object. An unset button and a missing component both
// give null, so callers need one test.
template <class T>
T* On(const sky::Ref<sky::UIButton>& button) {
  sky::UIButton* b = button.get();
  return b ? b->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void UIGaugeSystem::Describe(sky::FieldSet<UIGaugeSystem>& f) {
  f.Field("earnText", &UIGaugeSystem::earnText)
      .Field("earnMultiplyText", &UIGaugeSystem::earnMultiplyText)
      .Field("earn", &UIGaugeSystem::earn)
      .Field("earnMultiply", &UIGaugeSystem::earnMultiply)
      .Field("wheel", &UIGaugeSystem::wheel)
      .Message("Earn", &UIGaugeSystem::Earn)
      .Message("EarnMultiply", &UIGaugeSystem::EarnMultiply);
}

void UIGaugeSystem::OnEnable() {
  if (sky::UIText* label = earnText.get()) label->text = sky::Str("+", LevelCoins(*this));
  // Hidden before the sequence starts, which brings it back after kEarnDelay.
  if (sky::UIButton* button = earn.get()) button->gameObject().SetActive(false);
  StartSequence(ShowEarnSequence());
  sky::Log::Debug("Add Event");
  // The handler holds a Ref and tests it when called, so a callback that arrives after the Ref has
  // gone empty does nothing.
  CallbackHandler = [self = sky::Ref<UIGaugeSystem>(this)] {
    if (UIGaugeSystem* gauge = self.get()) gauge->ContinueAfterAd();
  };
}

void UIGaugeSystem::OnDisable() {
  sky::Log::Debug("Remove Event");
  CallbackHandler = nullptr;
}

sky::Sequence UIGaugeSystem::ShowEarnSequence() {
  co_await sky::Wait(kEarnDelay);
  if (sky::UIButton* button = earn.get()) button->gameObject().SetActive(true);
}

void UIGaugeSystem::ChangeMultiplier(float m) {
  multiplier = m;
  const float product = m * static_cast<float>(LevelCoins(*this));
  if (sky::UIText* label = earnMultiplyText.get()) {
    // Halves go to the even neighbour: 3 coins at 1.5 give 4.5 and show "+4", 5 coins give 7.5 and
    // show "+8". EarnMultiply rounds the same way, so the label and the payment agree.
    label->text = sky::Str("+", RoundHalfToEven(product));
  }
}

void UIGaugeSystem::Earn() {
  if (LevelCoins(*this) < 1) {
    EndLevel();
    return;
  }
  AdsManager* ads = GameContext::Of(*this).ads();
  if (ads && Connected(*this)) {
    ads->ShowInterstitial(CallbackHandler, -1.0f, false);
    return;
  }
  ContinueAfterAd();
}

void UIGaugeSystem::ContinueAfterAd() {
  // A second press (or a late interstitial callback) must not pay the level twice.
  if (paid_) return;
  // Set before anything is paid, so a second call stops at the test above even while the coins are
  // still flying.
  paid_ = true;
  UISpread* spread = On<UISpread>(earn);
  if (!spread) {
    // Without the fly-in the coins are still the player's.
    sky::Log::Error(sky::Str("UIGaugeSystem on '", gameObject().name,
                             "': the collect button has no UISpread; paying without the counter"));
    GameManager& game = GameContext::Of(*this).game();
    if (CoinManager* coins = game.coinManager.get()) {
      coins->UpdateCoin(coins->levelCoin, false, true);
    }
    // This path starts no fly-in whose end could finish the level, so it is finished here.
    EndLevel();
    return;
  }
  spread->value = LevelCoins(*this);
  spread->Spread(true);
}

void UIGaugeSystem::EarnMultiply() {
  UIWheel* needle = wheel.get();
  // Stopped before the multiplier is read, so the zone marked as chosen belongs to the value that
  // is paid.
  if (needle) needle->Stop();
  // A press before the needle reported a zone takes the wheel's starting value: a video watched
  // for nothing would be a plain loss.
  if (multiplier <= 0.0f && needle) multiplier = needle->multiplierValue;
  const int coins = LevelCoins(*this);
  if (coins < 1) {
    EndLevel();
    return;
  }
  UISpread* spread = On<UISpread>(earnMultiply);
  UIRewardedButton* rewarded = On<UIRewardedButton>(earnMultiply);
  if (!spread || !rewarded) {
    sky::Log::Error(sky::Str("UIGaugeSystem on '", gameObject().name,
                             "': the multiply button needs a UISpread and a UIRewardedButton"));
    // The press switched the buttons off; the plain collect must stay possible.
    if (UIButtonInteractable* group = On<UIButtonInteractable>(earnMultiply)) {
      group->ChangeInteractable(true);
    }
    return;
  }
  // Stored before the video starts, because UIRewardedButton later triggers the spread without
  // knowing the amount: 20 coins at 3 store 60. If the video does not pay, the value is simply not
  // spread.
  spread->value = RoundHalfToEven(multiplier * static_cast<float>(coins));
  rewarded->ShowRewardedAd();
}

void UIGaugeSystem::EndLevel() {
  // The gauge has to sit below a LevelCompletePanel in the hierarchy; otherwise the error is
  // logged and the level stays open.
  LevelCompletePanel* complete = gameObject().GetComponentInParent<LevelCompletePanel>();
  if (!complete) {
    sky::Log::Error(sky::Str("UIGaugeSystem on '", gameObject().name,
                             "': not inside a level-complete screen; the level cannot end"));
    return;
  }
  complete->Replay();
}

}  // namespace game
