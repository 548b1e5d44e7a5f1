#pragma once
// The publisher's settings screen, opened from the home screen: sound and vibration toggles with
// on/off icons, the version line (a quick double tap on it opens the ad SDK's mediation
// debugger), a language button, a data-privacy button and a close button. The icons are drawn
// pieces of the screen (one object per state); the screen shows the one that matches.

#include <limits>

#include "engine/assets/Fields.h"
#include "engine/scene/Ref.h"
#include "game/publisher/BaseManager.h"

namespace sky {
class UIButton;
class UIImage;
class UIText;
}  // namespace sky

namespace game {

class SettingManager : public BaseManager {
 public:
  // Two taps on the version line closer than this (game seconds) open the debugger.
  static constexpr double kDoubleTapSeconds = 0.3;

  sky::Ref<sky::UIButton> bClose;
  sky::Ref<sky::UIButton> bDataPrivacy;
  sky::Ref<sky::GameObject> panelBts;
  sky::Ref<sky::GameObject> content;
  sky::Ref<sky::UIButton> bLang;
  sky::Ref<sky::UIText> tVersion;
  sky::Ref<sky::UIButton> bVersion;
  sky::Ref<sky::GameObject> soundOnIcon;
  sky::Ref<sky::GameObject> soundOffIcon;
  sky::Ref<sky::GameObject> vibratoOnIcon;
  sky::Ref<sky::GameObject> vibratoOffIcon;
  sky::Ref<sky::UIImage> sound;
  sky::Ref<sky::UIImage> vibrate;

  static void Describe(sky::FieldSet<SettingManager>& f);

  // Shows the settings screen with fresh icons.
  void Show();
  // Hides it (close button).
  void Close();
  bool IsShown() const;
  // Asks the sound service to flip sound, then refreshes the icons.
  void ToggleSound();
  // Flips "Vibration" (0 if it is 1, else 1), then refreshes the icons.
  void ToggleVibration();
  // The "Vibration" preference (default 1).
  int GetVibration() const;
  bool VibrationOn() const;
  bool SoundOn() const;
  void ChangeIcon();
  // Data-privacy button: the consent dialog or the privacy page.
  void DataPrivacy();
  // Language button: the next language, and its flag on the button.
  void NextLanguage();
  // Version button: a second tap within kDoubleTapSeconds opens the mediation debugger.
  void TapVersion();
  // "v<app>  sdk<publisher>" and " (<sample>)" when this player has an A/B sample.
  static std::string VersionText(std::string_view sample);

  void Awake() override;
  void Start() override;

 private:
  void ShowFlag();
  double _versionLastClick = -std::numeric_limits<double>::infinity();
};

}  // namespace game
