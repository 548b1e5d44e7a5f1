#pragma once
// The game's own settings screen: sound and vibration switches and the privacy (consent) dialog.
// Each switch has an on and an off object; the one matching the stored setting is shown when the
// screen opens, and a press only animates it ("state" 2 on, 1 off) until the screen opens again.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
}

namespace game {

class SettingsPanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> vibrateToggleOn;
  sky::Ref<sky::GameObject> vibrateToggleOff;
  sky::Ref<sky::GameObject> soundToggleOn;
  sky::Ref<sky::GameObject> soundToggleOff;
  // The switch objects picked when the screen was shown.
  sky::Ref<sky::GameObject> toggleVibration;
  sky::Ref<sky::GameObject> toggleSound;
  // The window's animator ("PopDown" on closing).
  sky::Ref<sky::Animator> panel;

  static void Describe(sky::FieldSet<SettingsPanel>& f);

  // Flips the sound setting through the shared sound manager and animates the sound switch.
  void ToggleSound();
  // Flips the vibration setting and animates the vibration switch.
  void ToggleVibration();
  // "Vibration" := 1 unless it is 1, else 0.
  void FlipStoredVibration();
  // The publisher's consent dialog.
  void ShowPrivacy();
  // Window pops down, the screen hides a second later.
  void ClosePanel();
  sky::Sequence ClosePanelSequence();
  // The "Vibration" preference (default 1).
  int GetVibration() const;
  // True when "Vibration" is 1.
  bool VibrationOn() const;

  // Shows the switch objects matching the stored settings and re-applies the sound setting.
  void OnEnable() override;
  // Hides all four switch objects, so the next showing starts from the stored settings.
  void OnDisable() override;
};

}  // namespace game
