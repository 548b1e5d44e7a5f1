/*
 * Runs the replay path of a lost level. Being shown fills CallbackHandler, stages the title and
 * button and reports the loss. A press then reaches GameManager::Replay either through an
 * interstitial or directly, when there is no ads manager or no network.
 */
#include "game/screens/GameOverPanel.h"

#include "game/core/GameManager.h"
#include "game/core/NetworkManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"

namespace game {

void GameOverPanel::Describe(sky::FieldSet<GameOverPanel>& f) {
  f.Field("replayButton", &GameOverPanel::replayButton)
      .Field("title", &GameOverPanel::title)
      .Message("Replay", &GameOverPanel::Replay);
}

void GameOverPanel::Replay() {
  AdsManager* ads = BVManager::Ads();
  if (ads && NetworkManager::Reachable()) {
    ads->ShowInterstitial(CallbackHandler, -1.0f, false);
    return;
  }
  _CallbackHandler();
}

void GameOverPanel::_CallbackHandler() {
  if (GameManager* game = GameManager::Instance()) game->Replay();
}

void GameOverPanel::WaitAndEnable(float time, sky::GameObject* object) {
  if (!object) return;
  StartSequence(_WaitAndEnable(time, object));
}

sky::Sequence GameOverPanel::_WaitAndEnable(float time, sky::Ref<sky::GameObject> object) {
  co_await sky::Wait(time);
  if (sky::GameObject* target = object.get()) target->SetActive(true);
}

void GameOverPanel::OnEnable() {
  // Captures a Ref and tests it on each call, so an ad that ends after the screen stopped
  // resolving does nothing.
  CallbackHandler = [self = sky::Ref<GameOverPanel>(this)] {
    if (GameOverPanel* screen = self.get()) screen->_CallbackHandler();
  };
  // Both waits start together, so the button follows the title by about one second.
  WaitAndEnable(0.0f, title.get());
  WaitAndEnable(1.0f, replayButton.get());
  if (BVManager* publisher = BVManager::Instance.get()) publisher->OnGameFinished(false, 0);
}

void GameOverPanel::OnDisable() {
  CallbackHandler = nullptr;
}

}  // namespace game
