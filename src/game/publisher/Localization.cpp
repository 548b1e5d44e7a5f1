/*
 * Holds the screen texts in a fixed table by language and key, and keeps the player's choice as a
 * language code in the preferences. Every text request reads the stored code through Current and
 * goes through Lookup, which falls back to English and then to the key. Next moves the choice on,
 * stores it and then signals, so listeners that ask for their text again get the new language.
 */
#include "game/publisher/Localization.h"

#include <map>
#include <utility>

#include "engine/storage/Preferences.h"
#include "game/core/SaveKeys.h"
#include "game/publisher/BVDataManager.h"

namespace game {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// The table is built on the first call and never changed afterwards, which keeps views into its
// strings valid. The transparent std::less<> lets find take a string_view without building a
// temporary string. A new key belongs in both languages; one missing from "fr" shows its English
// text.
const std::map<std::string, Texts, std::less<>>& AllTexts() {
  static const std::map<std::string, Texts, std::less<>> texts = {
      {"en",
       {{"settings.title", "SETTINGS"},
        {"settings.sound", "SOUND"},
        {"settings.vibration", "VIBRATION"},
        {"settings.privacy", "DATA PRIVACY"},
        {"settings.close", "CLOSE"},
        {"offline.title", "NO INTERNET"},
        {"offline.message", "Please check your connection."},
        {"offline.close", "PLAY OFFLINE"},
        {"consent.title", "YOUR DATA"},
        {"consent.message", "May we show ads picked for you?"},
        {"consent.accept", "ACCEPT"},
        {"consent.decline", "DECLINE"},
        {"hint.enemy", "TOUCH AN ENEMY!"},
        {"hint.cat", "ROPE THE CAT,\nCARRY IT TO THE GIRL!"},
        {"hint.hook", "ROPE THE HOOK TO SWING!"},
        {"hint.hanging", "ROPE THE HOSTAGE,\nSLIDE IT OVER THE STAND!"},
        {"hint.pole", "ROPE THE LEVER\nAND HOLD ON!"},
        {"hint.tower", "ROPE THE TOWER,\nLET GO TO TOPPLE IT!"},
        {"hint.gifts", "ROPE THE GIFTS!"},
        {"hint.key", "ROPE THE KEY THAT FITS!"},
        {"hint.boss", "ROPE A CRATE,\nTHROW IT AT THE BOSS!"},
        {"hint.chest", "ROPE THE CHEST!"},
        {"hint.wrongKey", "WRONG KEY! TRY ANOTHER"},
        {"hint.catFell", "THE CAT FELL!"},
        {"hint.hostageFell", "THE HOSTAGE FELL!"},
        {"gameover.enemy", "AN ENEMY GOT YOU!"},
        {"gameover.item", "HIT BY THE BOSS'S THROW!"},
        {"gameover.hook", "THE GUNNER'S HOOK GOT YOU!"},
        {"gameover.tugOfWar", "THE HOOK PULLED YOU OFF!"},
        {"gameover.hostageFell", "THE HOSTAGE FELL!"}}},
      {"fr",
       {{"settings.title", "RÉGLAGES"},
        {"settings.sound", "SON"},
        {"settings.vibration", "VIBRATION"},
        {"settings.privacy", "DONNÉES PERSONNELLES"},
        {"settings.close", "FERMER"},
        {"offline.title", "PAS D'INTERNET"},
        {"offline.message", "Vérifiez votre connexion."},
        {"offline.close", "JOUER HORS LIGNE"},
        {"consent.title", "VOS DONNÉES"},
        {"consent.message", "Pouvons-nous afficher des pubs choisies pour vous ?"},
        {"consent.accept", "ACCEPTER"},
        {"consent.decline", "REFUSER"},
        {"hint.enemy", "TOUCHE UN ENNEMI !"},
        {"hint.cat", "ATTRAPE LE CHAT,\nPORTE-LE À LA FILLE !"},
        {"hint.hook", "ATTRAPE LE CROCHET !"},
        {"hint.hanging", "ATTRAPE L'OTAGE,\nGLISSE-LE SUR LE SOCLE !"},
        {"hint.pole", "ATTRAPE LE LEVIER\nET TIENS BON !"},
        {"hint.tower", "ATTRAPE LA TOUR,\nLÂCHE : ELLE TOMBE !"},
        {"hint.gifts", "ATTRAPE LES CADEAUX !"},
        {"hint.key", "ATTRAPE LA BONNE CLÉ !"},
        {"hint.boss", "ATTRAPE UNE CAISSE,\nLANCE-LA SUR LE BOSS !"},
        {"hint.chest", "ATTRAPE LE COFFRE !"},
        {"hint.wrongKey", "MAUVAISE CLÉ !\nESSAIE UNE AUTRE"},
        {"hint.catFell", "LE CHAT EST TOMBÉ !"},
        {"hint.hostageFell", "L'OTAGE EST TOMBÉ !"},
        {"gameover.enemy", "UN ENNEMI T'A EU !"},
        {"gameover.item", "LE BOSS T'A TOUCHÉ !"},
        {"gameover.hook", "LE CROCHET T'A EU !"},
        {"gameover.tugOfWar", "LE CROCHET T'A EMPORTÉ !"},
        {"gameover.hostageFell", "L'OTAGE EST TOMBÉ !"}}},
  };
  return texts;
}

// The text for `key` in `languageCode`, else in English, else `key` itself.
std::string_view Lookup(std::string_view key, std::string_view languageCode) {
  const auto& all = AllTexts();
  // With "fr", a key in the French table returns at once, and one missing there is tried in "en".
  // An unknown code such as "de" has no table, so the loop skips straight to English.
  for (std::string_view code : {languageCode, std::string_view("en")}) {
    auto language = all.find(code);
    if (language == all.end()) continue;
    auto text = language->second.find(key);
    if (text != language->second.end()) return text->second;
  }
  // This view points at the caller's characters, not the table, so it is valid only while the
  // caller's key text lives.
  return key;
}

}  // namespace

sky::Signal<>& Localization::LanguageChanged() {
  // A function-local static is constructed on first use, so a subscriber that runs during program
  // start-up still finds a working signal.
  static sky::Signal<> changed;
  return changed;
}

const std::vector<Language>& Localization::Languages() {
  static const std::vector<Language> languages = {
      {"en", "English", {0.16f, 0.30f, 0.66f, 1.0f}},
      {"fr", "Français", {0.93f, 0.16f, 0.22f, 1.0f}},
  };
  return languages;
}

// The preference is read afresh on each call, so nothing here needs updating after a change. The
// returned reference points into the static list and stays valid.
const Language& Localization::Current() {
  const std::string code = save::Get(save::kLanguage);
  for (const Language& language : Languages()) {
    if (language.code == code) return language;
  }
  // The list must never be empty, since front() on an empty vector is undefined; the order of the
  // list also decides the default language, here English.
  return Languages().front();
}

const Language& Localization::Next() {
  const std::vector<Language>& languages = Languages();
  const Language& current = Current();
  // Current always returns an entry of this same list, so the search stops at a valid index.
  size_t index = 0;
  while (index < languages.size() && languages[index].code != current.code) ++index;
  // The remainder wraps the end round to the start: from "en" at index 0 the next is 1 % 2 = 1,
  // "fr"; from there 2 % 2 = 0 leads back to "en".
  const Language& next = languages[(index + 1) % languages.size()];
  // Storing must come before the signal, because listeners find the language through Current,
  // which reads this value; the other way round they would redraw the old texts.
  save::Set(save::kLanguage, next.code);
  LanguageChanged().Raise();
  return next;
}

std::string Localization::Text(std::string_view key) {
  return Text(key, Current().code);
}

std::string Localization::Text(std::string_view key, std::string_view languageCode) {
  // The copy frees the result from the lifetime of `key`, which the view may point to.
  return std::string(Lookup(key, languageCode));
}

std::string_view Localization::TextView(std::string_view key) {
  return Lookup(key, Current().code);
}

}  // namespace game
