#include "game/screens/SettingsPanel.h"

#include "engine/animation/Animator.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SaveKeys.h"
#include "game/feedback/SoundManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"

namespace game {
namespace {

// Shows `on` or `off` and returns the one shown. Its animator starts over from its resting look:
// a "state" left from a press before the screen was last hidden would otherwise replay at once.
sky::GameObject* ShowSwitch(bool isOn, sky::GameObject* on, sky::GameObject* off) {
  sky::GameObject* chosen = isOn ? on : off;
  if (!chosen) return nullptr;
  chosen->SetActive(true);
  if (sky::Animator* animator = chosen->GetComponent<sky::Animator>()) animator->Rebind();
  return chosen;
}

void AnimateSwitch(const sky::Ref<sky::GameObject>& toggle, bool isOn) {
  sky::GameObject* object = toggle.get();
  sky::Animator* animator = object ? object->GetComponent<sky::Animator>() : nullptr;
  if (animator) animator->SetInteger("state", isOn ? 2 : 1);
}

void Hide(const sky::Ref<sky::GameObject>& object) {
  if (sky::GameObject* target = object.get()) target->SetActive(false);
}

bool StoredSoundOn(const sky::Component& panel) {
  return GameContext::Of(panel).sound().SoundOn();
}

}  // namespace

void SettingsPanel::Describe(sky::FieldSet<SettingsPanel>& f) {
  f.Field("vibrateToggleOn", &SettingsPanel::vibrateToggleOn)
      .Field("vibrateToggleOff", &SettingsPanel::vibrateToggleOff)
      .Field("soundToggleOn", &SettingsPanel::soundToggleOn)
      .Field("soundToggleOff", &SettingsPanel::soundToggleOff)
      .Field("panel", &SettingsPanel::panel)
      .Message("ToggleSound", &SettingsPanel::ToggleSound)
      .Message("ToggleVibration", &SettingsPanel::ToggleVibration)
      .Message("ShowPrivacy", &SettingsPanel::ShowPrivacy)
      .Message("ClosePanel", &SettingsPanel::ClosePanel);
}

void SettingsPanel::ToggleSound() {
  // Without a shared sound manager (a scene started on its own) the silent stand-in still flips
  // the setting, and the next sound manager applies it.
  GameContext::Of(*this).sound().ToggleSound();
  AnimateSwitch(toggleSound, StoredSoundOn(*this));
}

void SettingsPanel::ToggleVibration() {
  FlipStoredVibration();
  AnimateSwitch(toggleVibration, VibrationOn());
}

void SettingsPanel::FlipStoredVibration() {
  save::Set(save::kVibration, GetVibration() != 1 ? 1 : 0);
}

void SettingsPanel::ShowPrivacy() {
  if (AdsManager* ads = GameContext::Of(*this).ads()) ads->DisplayGDPR();
}

void SettingsPanel::ClosePanel() {
  StartSequence(ClosePanelSequence());
}

sky::Sequence SettingsPanel::ClosePanelSequence() {
  if (sky::Animator* window = panel.get()) window->SetBool("PopDown", true);
  co_await sky::Wait(1.0f);
  GameManager& game = GameContext::Of(*this).game();
  if (game.panelManager) game.panelManager->ChangeState(Panels::SettingsPanel, false, 0.0f);
}

int SettingsPanel::GetVibration() const {
  return save::Get(save::kVibration, 1);
}

bool SettingsPanel::VibrationOn() const {
  return GetVibration() == 1;
}

void SettingsPanel::OnEnable() {
  // The window opens again after a pop-down.
  if (sky::Animator* window = panel.get()) window->Rebind();
  toggleVibration = ShowSwitch(VibrationOn(), vibrateToggleOn.get(), vibrateToggleOff.get());
  toggleSound = ShowSwitch(StoredSoundOn(*this), soundToggleOn.get(), soundToggleOff.get());
  GameContext::Of(*this).sound().ChangeVolume();
}

void SettingsPanel::OnDisable() {
  Hide(vibrateToggleOn);
  Hide(vibrateToggleOff);
  Hide(soundToggleOn);
  Hide(soundToggleOff);
}

}  // namespace game
