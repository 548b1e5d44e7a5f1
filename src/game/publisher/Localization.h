#pragma once
// The publisher screens' languages: a fixed list with a flag colour each, the player's choice
// kept in the publisher data store, and the texts of the settings, offline and consent screens
// and of the game's hints and game-over causes.
// Labels show their text through LocalizedText and follow a change of language at once.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/signals/Signal.h"

namespace game {

struct Language {
  std::string code;  // "en"
  std::string name;  // in the language itself
  glm::vec4 flag;    // the flag's main colour, drawn on the language button
};

class Localization {
 public:
  // Raised after the current language changed.
  static sky::Signal<>& LanguageChanged();

  static const std::vector<Language>& Languages();
  // The stored language, or the first one when none (or an unknown one) is stored.
  static const Language& Current();
  // Switches to the next language of the list (round), stores it and raises LanguageChanged.
  static const Language& Next();
  // The current language's text for `key`; the English text when it has none, the key itself
  // when no language has it (so a missing text shows up on screen instead of an empty label).
  static std::string Text(std::string_view key);
  static std::string Text(std::string_view key, std::string_view languageCode);
  // The same text without a copy: a view into the table (which lives as long as the program), or
  // `key` itself. For labels rewritten during play, which must not allocate.
  static std::string_view TextView(std::string_view key);
};

}  // namespace game
