#include "game/widgets/UICollectables.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/screens/LevelCompletePanel.h"

namespace game {
namespace {

constexpr float kPayDelay = 1.5f;     // the icons reach the counter first
constexpr int kCountedCoins = 25;     // only the last coins are counted up, one per frame
constexpr float kCountStep = 0.01f;   // resumes on the next frame at 60 frames per second
constexpr float kReplayDelay = 0.4f;  // the player sees the final total before the reload

CoinManager* Coins(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  return game.coinManager.get();
}

}  // namespace

void UICollectables::Describe(sky::FieldSet<UICollectables>& f) {
  f.Field("totalCoinText", &UICollectables::totalCoinText);
}

void UICollectables::OnEnable() {
  GameManager& game = GameContext::Of(*this).game();
  if (EventManager* events = game.eventManager.get()) {
    events_ = events;
    coinToken_ = events->increaseCoin.Connect(
        [self = sky::Ref<UICollectables>(this)](int amount, bool replay) {
          if (UICollectables* counter = self.get()) counter->UpdateCoin(amount, replay);
        });
  }
  textToken_ = CoinManager::UpdateCoinText.Connect([self = sky::Ref<UICollectables>(this)] {
    if (UICollectables* counter = self.get()) counter->UpdateCoinText();
  });
  UpdateCoinText();
}

void UICollectables::OnDisable() {
  if (EventManager* events = events_.get()) events->increaseCoin.Disconnect(coinToken_);
  coinToken_ = {};
  events_.reset();
  CoinManager::UpdateCoinText.Disconnect(textToken_);
}

void UICollectables::UpdateCoinText() {
  const CoinManager* coins = Coins(*this);
  SetText(coins ? coins->GetTotalCoin() : 0);
}

void UICollectables::UpdateCoin(int amount, bool replay) {
  StartSequence(UpdateCoinSequence(amount, replay));
}

sky::Sequence UICollectables::UpdateCoinSequence(int amount, bool replay) {
  co_await sky::Wait(kPayDelay);
  CoinManager* coins = Coins(*this);
  if (!coins) {
    sky::Log::Error(sky::Str("UICollectables on '", gameObject().name,
                             "': no coin account in the scene; ", amount, " coins not paid"));
    co_return;
  }
  const int before = coins->GetTotalCoin();
  coins->UpdateCoin(amount, false, true);  // its refresh shows the new total at once
  // Counts up to what was booked, which is less than `amount` at the top of the range.
  const int64_t booked = int64_t(coins->GetTotalCoin()) - before;
  const int counted = static_cast<int>(std::clamp<int64_t>(booked, 0, kCountedCoins));
  const int start = coins->GetTotalCoin() - counted;
  if (booked >= kCountedCoins) SetText(start);
  for (int k = 1; k <= counted; ++k) {
    SetText(start + k);
    co_await sky::Wait(kCountStep);
  }
  if (!replay) co_return;
  co_await sky::Wait(kReplayDelay);
  LevelCompletePanel* complete = gameObject().GetComponentInParent<LevelCompletePanel>();
  if (!complete) {
    sky::Log::Error(sky::Str("UICollectables on '", gameObject().name,
                             "': not inside a level-complete screen; the level cannot end"));
    co_return;
  }
  complete->Replay();
}

void UICollectables::SetText(int coins) {
  if (sky::UIText* label = totalCoinText.get()) label->text = sky::Str(coins);
}

}  // namespace game
