/*
 * Runs the screen of a lost level, from the recorded cause to the replay. Report stores the cause
 * on the panel, and OnEnable reads it once to fill the cause line, so a report has to come before
 * the screen is enabled to be named. OnEnable also schedules the title and the button and builds
 * the callback that Replay gives to the ads manager. With or without an ad, the way on is
 * ContinueAfterAd.
 */
#include "game/screens/GameOverPanel.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/Localization.h"

namespace game {

std::string_view GameOverCauseKey(GameOverCause cause) {
  switch (cause) {
    case GameOverCause::None:
      return "";
    case GameOverCause::Enemy:
      return "gameover.enemy";
    case GameOverCause::Item:
      return "gameover.item";
    case GameOverCause::Hook:
      return "gameover.hook";
    case GameOverCause::TugOfWar:
      return "gameover.tugOfWar";
    case GameOverCause::HostageFell:
      return "gameover.hostageFell";
  }
  // Reached only by a value outside the enum. With no default case above, compilers can warn when
  // a new cause has no key.
  return "";
}

void GameOverPanel::Describe(sky::FieldSet<GameOverPanel>& f) {
  f.Field("replayButton", &GameOverPanel::replayButton)
      .Field("title", &GameOverPanel::title)
      .Field("cause", &GameOverPanel::cause)
      .Message("Replay", &GameOverPanel::Replay);
}

void GameOverPanel::Report(GameOverCause why) {
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  sky::GameObject* screen = gm.panelManager ? gm.panelManager->gameOverPanel.get() : nullptr;
  GameOverPanel* panel = screen ? screen->GetComponent<GameOverPanel>() : nullptr;
  // Reporting Hook and then Enemy leaves Hook; the panel's None marks that nothing has been
  // recorded yet.
  if (panel && panel->lossCause == GameOverCause::None) panel->lossCause = why;
}

void GameOverPanel::Replay() {
  AdsManager* ads = GameContext::Of(*this).ads();
  if (ads && NetworkManager::Reachable()) {
    ads->ShowInterstitial(CallbackHandler, -1.0f, false);
    return;
  }
  // With no ads manager or no network the replay starts directly, as no ad callback would come to
  // start it.
  ContinueAfterAd();
}

void GameOverPanel::ContinueAfterAd() {
  GameContext::Of(*this).game().Replay();
}

void GameOverPanel::WaitAndEnable(float time, sky::GameObject* object) {
  if (!object) return;
  StartSequence(WaitAndEnableSequence(time, object));
}

// The object is held as a Ref because it may be destroyed during the wait; the check after it then
// finds null.
sky::Sequence GameOverPanel::WaitAndEnableSequence(float time, sky::Ref<sky::GameObject> object) {
  co_await sky::Wait(time);
  if (sky::GameObject* target = object.get()) target->SetActive(true);
}

void GameOverPanel::OnEnable() {
  // Captures a Ref instead of the bare pointer, so a callback that fires after the panel is
  // destroyed does nothing.
  CallbackHandler = [self = sky::Ref<GameOverPanel>(this)] {
    if (GameOverPanel* screen = self.get()) screen->ContinueAfterAd();
  };
  WaitAndEnable(0.0f, title.get());
  if (sky::GameObject* line = cause.get()) {
    // Hidden in the template; shown with the title when there is a cause to name.
    if (auto* text = line->GetComponent<sky::UIText>()) {
      text->text = Localization::Text(GameOverCauseKey(lossCause));
    }
    if (lossCause != GameOverCause::None) WaitAndEnable(0.0f, line);
  }
  // The button waits one second, while the title and cause line are scheduled with no delay.
  WaitAndEnable(1.0f, replayButton.get());
  GameContext::Of(*this).publisher().OnGameFinished(false, 0);
}

void GameOverPanel::OnDisable() {
  CallbackHandler = nullptr;
}

}  // namespace game
