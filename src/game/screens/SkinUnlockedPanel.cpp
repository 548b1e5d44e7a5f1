/*
 * Presents the next locked skin and unlocks it once it is claimed. OnEnable picks skinData, stores
 * it as the selected gun and brings the elements in one after another. Close then reaches
 * ContinueAfterAd, directly or through the callback given to the ads manager, and that unlocks the
 * skin and starts the sequence that hides the screen. skinData and claimed_ carry the state
 * between these steps.
 */
#include "game/screens/SkinUnlockedPanel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SaveKeys.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"

namespace game {
namespace {

FileManager* Skins(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  return game.fileManager.get();
}

void Hide(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  if (PanelManager* panels = game.panelManager.get()) {
    panels->ChangeState(Panels::SkinUnlockedPanel, false, 0.0f);
  }
}

}  // namespace

void SkinUnlockedPanel::Describe(sky::FieldSet<SkinUnlockedPanel>& f) {
  f.Field("nextButton", &SkinUnlockedPanel::nextButton)
      .Field("skin", &SkinUnlockedPanel::skin)
      .Field("header", &SkinUnlockedPanel::header)
      .Field("image", &SkinUnlockedPanel::image)
      .Message("Close", &SkinUnlockedPanel::Close);
}

void SkinUnlockedPanel::OnEnable() {
  // Captures a Ref instead of a bare this, so a callback arriving after the screen is destroyed
  // does nothing.
  CallbackHandler = [self = sky::Ref<SkinUnlockedPanel>(this)] {
    if (SkinUnlockedPanel* screen = self.get()) screen->ContinueAfterAd();
  };
  // Reset per showing, or the next skin could not be claimed on the same component.
  claimed_ = false;
  const FileManager* skins = Skins(*this);
  // A scene without a collection ends up like one with no locked skin: null data, and the screen
  // closes.
  skinData = skins ? skins->FindNextSkin() : nullptr;
  if (!skinData) {
    sky::Log::Warning("SkinUnlockedPanel: shown with no locked skin left; closing");
    Hide(*this);
    return;
  }
  if (sky::UIImage* picture = image.get()) {
    picture->sprite = sky::AssetRef<sky::UISprite>(skinData->imagePath);
  }
  // The new skin is the player's gun from the next level on, claimed or not.
  save::Set(save::kGunIndex, skinData->index);
  // Each call starts its own sequence, so the delays run side by side: the button appears 0.5 s
  // after opening, not 0.75 s.
  WaitAndEnable(0.0f, skin.get());
  WaitAndEnable(0.25f, header.get());
  WaitAndEnable(0.5f, nextButton.get());
}

void SkinUnlockedPanel::OnDisable() {
  CallbackHandler = nullptr;
}

void SkinUnlockedPanel::Close() {
  AdsManager* ads = GameContext::Of(*this).ads();
  if (ads && NetworkManager::Reachable()) {
    ads->ShowInterstitial(CallbackHandler, -1.0f, false);
    return;
  }
  ContinueAfterAd();
}

void SkinUnlockedPanel::ContinueAfterAd() {
  // Close has no guard against repeated presses, so several calls may arrive here; only the first
  // one unlocks.
  if (claimed_ || !skinData) return;
  claimed_ = true;
  sky::GameObject* claim = nextButton.get();
  if (sky::UIButton* button = claim ? claim->GetComponent<sky::UIButton>() : nullptr) {
    button->interactable = false;
  }
  // Unlocked before the closing sequence starts, so the skin does not depend on that sequence
  // finishing.
  if (FileManager* skins = Skins(*this)) skins->UnlockSkin(skinData->index);
  StartSequence(ClaimedSequence());
}

sky::Sequence SkinUnlockedPanel::ClaimedSequence() {
  sky::GameObject* claim = nextButton.get();
  if (sky::Animator* animator = claim ? claim->GetComponent<sky::Animator>() : nullptr) {
    animator->SetInteger("state", 1);
  }
  co_await sky::Wait(0.0f);
  Hide(*this);
}

void SkinUnlockedPanel::WaitAndEnable(float time, sky::GameObject* object) {
  if (!object) return;
  // The pointer turns into a Ref here, letting the sequence skip an object destroyed during the
  // wait.
  StartSequence(WaitAndEnableSequence(time, object));
}

sky::Sequence SkinUnlockedPanel::WaitAndEnableSequence(float time,
                                                       sky::Ref<sky::GameObject> object) {
  co_await sky::Wait(time);
  if (sky::GameObject* target = object.get()) target->SetActive(true);
}

}  // namespace game
