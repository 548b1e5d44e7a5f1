#include "game/screens/HomePanel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/EnvironmentManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/SettingManager.h"

namespace game {
namespace {

// The price of a gun skin in the shop: the badge tells the player one can be bought.
constexpr int kSkinPrice = 350;

PanelManager* ScenePanels(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  return game.panelManager.get();
}

}  // namespace

void HomePanel::Describe(sky::FieldSet<HomePanel>& f) {
  f.Field("button", &HomePanel::button)
      .Field("levelBar", &HomePanel::levelBar)
      .Field("notification", &HomePanel::notification)
      .Field("shopButton", &HomePanel::shopButton)
      .Message("Play", &HomePanel::Play)
      .Message("OpenShop", &HomePanel::OpenShop)
      .Message("OpenSettings", &HomePanel::OpenSettings);
}

void HomePanel::Play() {
  if (sky::Animator* animator = GetComponent<sky::Animator>()) animator->Play("FadeOut");
  GameManager& game = GameContext::Of(*this).game();
  game.gameState = GameState::Play;
  // The session starts with the press, in the frame that leaves the home screen: its event
  // (a file write on desktop) allocates, and frames of play never do.
  const int level = game.levelManager ? game.levelManager->GetLevel() : save::Get(save::kLevel, 1);
  GameContext::Of(*this).publisher().OnGameStarted(level);
  if (PanelManager* panels = game.panelManager.get()) {
    panels->ChangeState(Panels::HomePanel, false, 1.0f);
    panels->ChangeState(Panels::HUDPanel, true, 1.0f);
  }
}

void HomePanel::OpenShop() {
  AdsManager* ads = GameContext::Of(*this).ads();
  if (ads && NetworkManager::Reachable()) {
    ads->ShowInterstitial(CallbackHandler, -1.0f, false);
    return;
  }
  ContinueAfterAd();
}

void HomePanel::ContinueAfterAd() {
  PanelManager* panels = ScenePanels(*this);
  if (!panels) return;
  // Hiding the home screen with no shop to show would leave the player on an empty screen with
  // no way to play.
  if (!panels->FindPanel(Panels::ShopPanel)) {
    sky::Log::Warning("HomePanel: the scene has no shop screen; staying on the home screen");
    return;
  }
  panels->ChangeState(Panels::HomePanel, false, 0.0f);
  panels->ChangeState(Panels::ShopPanel, true, 0.0f);
}

void HomePanel::OpenSettings() {
  BVManager& publisher = GameContext::Of(*this).publisher();
  if (publisher.settingManager) publisher.settingManager->Show();
}

void HomePanel::WaitAndEnable(float time, sky::GameObject* object) {
  if (!object) return;
  StartSequence(WaitAndEnableSequence(time, object));
}

sky::Sequence HomePanel::WaitAndEnableSequence(float time, sky::Ref<sky::GameObject> object) {
  co_await sky::Wait(time);
  if (sky::GameObject* target = object.get()) target->SetActive(true);
}

void HomePanel::OnEnable() {
  CallbackHandler = [self = sky::Ref<HomePanel>(this)] {
    if (HomePanel* home = self.get()) home->ContinueAfterAd();
  };
  WaitAndEnable(0.8f, button.get());
  GameManager& game = GameContext::Of(*this).game();
  EnvironmentManager* environments = game.environmentManager.get();
  if (environments && !environments->CheckEnvironmentsUnlocked())
    WaitAndEnable(0.0f, levelBar.get());
  LevelManager* levels = game.levelManager.get();
  if (levels && levels->GetLevel() == 1 && shopButton) shopButton->SetActive(false);
  CoinManager* coins = game.coinManager.get();
  if (coins && notification) notification->SetActive(coins->GetTotalCoin() >= kSkinPrice);
}

void HomePanel::OnDisable() {
  sky::Log::Debug("Remove Event");
  CallbackHandler = nullptr;
}

}  // namespace game
