/*
 * Keeps a label in the current language: the text is written on each enable and again on each
 * language signal, with the connection held only between enable and disable.
 */
#include "game/publisher/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "game/publisher/Localization.h"

namespace game {

void LocalizedText::Describe(sky::FieldSet<LocalizedText>& f) {
  f.Field("key", &LocalizedText::key);
}

void LocalizedText::Refresh() {
  if (key.empty()) return;
  if (auto* label = GetComponent<sky::UIText>()) label->text = Localization::Text(key);
}

void LocalizedText::OnEnable() {
  // Catches up with a language change that came while the component was disabled and not
  // connected.
  Refresh();
  languageToken_ = Localization::LanguageChanged().Connect([this] { Refresh(); });
}

void LocalizedText::OnDisable() {
  Localization::LanguageChanged().Disconnect(languageToken_);
}

}  // namespace game
