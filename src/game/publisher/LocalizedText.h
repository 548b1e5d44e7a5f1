#pragma once
// Shows the current language's text for `key` on the label of its object while shown, and
// follows a change of language.

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"

namespace game {

class LocalizedText : public sky::Component {
 public:
  std::string key;

  static void Describe(sky::FieldSet<LocalizedText>& f);

  // Writes the current text into the label.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::SignalToken languageToken_;
};

}  // namespace game
