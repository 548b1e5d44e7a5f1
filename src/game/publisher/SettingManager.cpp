/*
 * Drives the settings screen from stored values: a toggle changes the preference or the sound
 * service, and ChangeIcon then reads the state back and redraws. Awake fills the version line and
 * hides the language button, and Start shows that button again if there is a choice of languages.
 * Both stop early on a publisher copy that did not register. Scene references may be empty, and
 * the code passes over the missing pieces.
 */
#include "game/publisher/SettingManager.h"

#include <glm/vec4.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/core/SaveKeys.h"
#include "game/feedback/SoundManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVConfig.h"
#include "game/publisher/BVManager.h"
#include "game/publisher/Localization.h"

namespace game {
namespace {

constexpr glm::vec4 kOnColor{0.27f, 0.78f, 0.35f, 1.0f};
constexpr glm::vec4 kOffColor{0.55f, 0.57f, 0.62f, 1.0f};

// Accepts null, so callers can pass an unset reference's get() without testing it first.
void SetActive(sky::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void SettingManager::Describe(sky::FieldSet<SettingManager>& f) {
  f.Field("bClose", &SettingManager::bClose)
      .Field("bDataPrivacy", &SettingManager::bDataPrivacy)
      .Field("panelBts", &SettingManager::panelBts)
      .Field("content", &SettingManager::content)
      .Field("bLang", &SettingManager::bLang)
      .Field("tVersion", &SettingManager::tVersion)
      .Field("bVersion", &SettingManager::bVersion)
      .Field("soundOnIcon", &SettingManager::soundOnIcon)
      .Field("soundOffIcon", &SettingManager::soundOffIcon)
      .Field("vibratoOnIcon", &SettingManager::vibratoOnIcon)
      .Field("vibratoOffIcon", &SettingManager::vibratoOffIcon)
      .Field("sound", &SettingManager::sound)
      .Field("vibrate", &SettingManager::vibrate)
      .Message("CloseSettings", &SettingManager::Close)
      .Message("ToggleSound", &SettingManager::ToggleSound)
      .Message("ToggleVibration", &SettingManager::ToggleVibration)
      .Message("DataPrivacy", &SettingManager::DataPrivacy)
      .Message("NextLanguage", &SettingManager::NextLanguage)
      .Message("TapVersion", &SettingManager::TapVersion);
}

// With application version 1.2 and sample "B" the line begins "v1.2  sdk" and ends " (B)"; an
// empty sample leaves out the brackets as well.
std::string SettingManager::VersionText(std::string_view sample) {
  const BVConfig& config = BVConfig::Current();
  std::string text = sky::Str("v", config.applicationVersion, "  sdk", BVConfig::kPublisherVersion);
  if (!sample.empty()) text += sky::Str(" (", sample, ")");
  return text;
}

void SettingManager::Awake() {
  // Registration has to come first, as Core returns null until it has succeeded.
  if (!RegisterWithCore()) return;
  if (sky::UIButton* lang = bLang.get()) lang->gameObject().SetActive(false);
  BVManager* core = Core();
  if (sky::UIText* version = tVersion.get()) {
    version->text = VersionText(core ? core->GetABSample() : std::string());
  }
}

void SettingManager::Start() {
  if (!Registered()) return;
  // With a single language the button would lead back to the same one, so it stays hidden as Awake
  // left it.
  if (Localization::Languages().size() > 1) {
    if (sky::UIButton* lang = bLang.get()) lang->gameObject().SetActive(true);
    ShowFlag();
  }
  SetActive(panelBts.get(), true);
  ChangeIcon();
}

void SettingManager::Show() {
  SetActive(content.get(), true);
  // Refreshing on opening picks up settings that changed while the screen was closed.
  ChangeIcon();
}

void SettingManager::Close() {
  SetActive(content.get(), false);
}

bool SettingManager::IsShown() const {
  const sky::GameObject* c = content.get();
  // activeInHierarchy also counts the parents: content that is switched on under a hidden parent
  // is not shown.
  return c && c->activeInHierarchy();
}

void SettingManager::ToggleSound() {
  // Without a sound manager in this scene the silent stand-in still flips the player's setting.
  GameContext::Of(*this).sound().ToggleSound();
  ChangeIcon();
}

void SettingManager::ToggleVibration() {
  // Any value other than 1 counts as off, matching VibrationOn: 1 becomes 0, while 0 or a stray 5
  // becomes 1. A player with nothing stored reads as 1, so the first toggle turns vibration off.
  save::Set(save::kVibration, GetVibration() != 1 ? 1 : 0);
  ChangeIcon();
}

int SettingManager::GetVibration() const {
  return save::Get(save::kVibration, 1);
}

bool SettingManager::VibrationOn() const {
  return GetVibration() == 1;
}

bool SettingManager::SoundOn() const {
  return GameContext::Of(*this).sound().SoundOn();
}

// Both icons of a pair are set from one value and its opposite, so exactly one of them is switched
// on. The state is read back from its source rather than passed in, which keeps the screen in step
// with what was really stored.
void SettingManager::ChangeIcon() {
  const bool vibration = VibrationOn();
  SetActive(vibratoOnIcon.get(), vibration);
  SetActive(vibratoOffIcon.get(), !vibration);
  if (sky::UIImage* image = vibrate.get()) image->color = vibration ? kOnColor : kOffColor;
  const bool soundOn = SoundOn();
  SetActive(soundOnIcon.get(), soundOn);
  SetActive(soundOffIcon.get(), !soundOn);
  if (sky::UIImage* image = sound.get()) image->color = soundOn ? kOnColor : kOffColor;
}

void SettingManager::DataPrivacy() {
  if (AdsManager* ads = GameContext::Of(*this).ads()) ads->DisplayGDPR();
}

void SettingManager::NextLanguage() {
  Localization::Next();
  ShowFlag();
}

// Expects the flag image on the button's own object and the name on a child called "Label";
// renaming that child would leave the old name standing. Whichever piece is missing is skipped.
void SettingManager::ShowFlag() {
  sky::UIButton* lang = bLang.get();
  if (!lang) return;
  const Language& current = Localization::Current();
  if (auto* flag = lang->gameObject().GetComponent<sky::UIImage>()) flag->color = current.flag;
  if (sky::Transform* label = lang->transform().Find("Label")) {
    if (auto* name = label->gameObject().GetComponent<sky::UIText>()) name->text = current.name;
  }
}

void SettingManager::TapVersion() {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return;
  // The scene clock's double, less a hair: frame steps summed in floating point put a tap that
  // is exactly 0.3 s later a rounding error short of it.
  const double now = scene->clock().time();
  // Taps at 10.0 and 10.2 are 0.2 apart and count as quick. On the first tap the stored time is
  // minus infinity, so the difference is infinite and the tap is never quick.
  const bool quick = now - _versionLastClick < kDoubleTapSeconds - 1e-6;
  // The time is kept after a quick tap too, so a third tap soon after the second is quick again.
  _versionLastClick = now;
  if (!quick) return;
  if (AdsManager* ads = GameContext::Of(*this).ads()) ads->ShowMediationDebugger();
}

}  // namespace game
