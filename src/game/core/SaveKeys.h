#pragma once
// Every value the game keeps in the preferences store, in one table: each key with the string it
// is stored under and the type of its value, so a key can only be read and written as that type
// (save::Get(save::kCoin, 0) is an int; save::Get(save::kLanguage) a string). The stored strings
// are what players' saves hold: they never change. Main thread only, like the store.

#include <string>
#include <string_view>

#include "engine/storage/Preferences.h"

namespace game::save {

template <class T>
struct Key {
  std::string_view stored;
};

// Progress.
inline constexpr Key<int> kLevel{"Level"};            // the level number shown, from 1
inline constexpr Key<int> kSession{"Session"};        // levels played to the end, from 1
inline constexpr Key<int> kLevelIndex{"LevelIndex"};  // position in the level list, from 0
inline constexpr Key<int> kLevelUp{"LevelUp"};        // 1: the next scene opens on the home screen
inline constexpr Key<int> kCoin{"Coin"};              // the coin total
inline constexpr Key<int> kKey{"Key"};                // keys collected towards the chest room
inline constexpr Key<int> kChestRoomKeys{"ChestRoomKeys"};  // keys left in an unfinished room
inline constexpr Key<int> kEnvironment{"Environment"};      // scenery in use
inline constexpr Key<int> kEnvironmentUnlocked{"EnvironmentUnlocked"};  // 1: every one is open
inline constexpr Key<int> kPercentIndex{"PercentIndex"};  // steps towards the next gun skin
inline constexpr Key<int> kGunIndex{"GunIndex"};          // the gun skin chosen
inline constexpr Key<int> kSkinIndex{"SkinIndex"};        // the interface theme chosen

// Settings and prompts.
inline constexpr Key<int> kSound{"Sound"};          // 1: sound on
inline constexpr Key<int> kVibration{"Vibration"};  // 1: vibration on
inline constexpr Key<int> kRate{"Rate"};            // 1: the rating prompt is done with

// The publisher layer's: each name ends in its data version digit, so a later layout can start
// afresh without touching the game's own keys.
inline constexpr Key<int> kGdprAds{"GDPR_ADS1"};
inline constexpr Key<std::string> kKestrelRevenue{"KESTREL_REVENUE1"};
inline constexpr Key<int> kInterstitialsNb{"INTERSTITIALS_NB1"};
inline constexpr Key<int> kRewardedsNb{"REWARDEDS_NB1"};
inline constexpr Key<int> kNoAds{"NO_ADS1"};  // 1: the player bought ads off
inline constexpr Key<std::string> kAbSample{"AB_SAMPLE1"};
inline constexpr Key<std::string> kLanguage{"LANGUAGE1"};
inline constexpr Key<std::string> kUserId{"USER_ID1"};

inline int Get(Key<int> key, int fallback) {
  return sky::Preferences::GetInt(key.stored, fallback);
}
inline void Set(Key<int> key, int value) {
  sky::Preferences::SetInt(key.stored, value);
}
inline std::string Get(Key<std::string> key, std::string_view fallback = {}) {
  return sky::Preferences::GetString(key.stored, fallback);
}
inline void Set(Key<std::string> key, std::string_view value) {
  sky::Preferences::SetString(key.stored, value);
}
template <class T>
bool Has(Key<T> key) {
  return sky::Preferences::HasKey(key.stored);
}
template <class T>
void Delete(Key<T> key) {
  sky::Preferences::DeleteKey(key.stored);
}

}  // namespace game::save
