// The scene's game context: managers found per scene, the stand-ins of a scene without them, and
// the save key table that keeps saves readable.

#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "engine/audio/Audio.h"
#include "game/core/GameContext.h"
#include "game/core/NetworkManager.h"
#include "game/core/SaveKeys.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/publisher/BVManager.h"
#include "game/shop/SkinManager.h"

namespace game::testing {
namespace {

class GameContextTest : public CoreWorld {};

// Nothing in the scene: every stand-in answers and none of them reaches a device or the game.
TEST_F(GameContextTest, StandInsOfAnEmptySceneDoNothingButKeepThePlayersSettings) {
  sky::AudioSetup setup;
  setup.openDevice = false;
  setup.writeMissingSounds = false;
  sky::Audio audio(setup);
  audio.SetListenerVolume(0.5f);
  GameContext& context = GameContext::Of(h.scene());

  SoundManager& sound = context.sound();
  sound.PlaySingle("hit", 1.0f, 1.0f);
  sound.PlayClip(SoundType::Hit, 1.0f);
  sound.ChangeVolume();
  EXPECT_EQ(audio.VoicesPlaying(), 0);
  EXPECT_EQ(audio.ListenerVolume(), 0.5f);
  sound.ToggleSound();  // the setting is still the player's to change
  EXPECT_EQ(sky::Preferences::GetInt("Sound"), 0);
  EXPECT_FALSE(sound.SoundOn());
  EXPECT_EQ(audio.ListenerVolume(), 0.5f);

  context.haptics().Impact(HapticTypes::HeavyImpact, 0.0f, 2);
  context.haptics().ImpactLimited(HapticTypes::LightImpact, 0.0f);
  h.Step(2);
  EXPECT_TRUE(services.haptics->played.empty());

  context.game().SetState(GameState::Play);
  context.game().SetState(GameState::Replay);
  EXPECT_FALSE(context.InPlay());
  EXPECT_EQ(context.player(), nullptr);
  h.Step();
  EXPECT_TRUE(loads.empty());

  context.publisher().OnGameStarted(1);
  EXPECT_EQ(context.ads(), nullptr);
  EXPECT_EQ(context.skins().SelectedSkin(), nullptr);
  services.network->reachable = false;
  EXPECT_FALSE(context.network().CheckInternetConnection());
  EXPECT_EQ(context.registeredGame(), nullptr);
  EXPECT_EQ(context.registeredSound(), nullptr);
}

// Each scene finds its own managers: one in another scene is not this scene's.
TEST_F(GameContextTest, ManagersRegisterWithTheirOwnSceneOnly) {
  MakeManagers();
  sky::testing::SceneHarness other;
  auto* sound = h.Create("Sound")->AddComponent<SoundManager>();
  auto* themes = other.Create("Themes")->AddComponent<SkinManager>();

  GameContext& here = GameContext::Of(h.scene());
  GameContext& there = GameContext::Of(other.scene());
  EXPECT_EQ(&GameContext::Of(*sound), &here);
  EXPECT_EQ(here.registeredGame(), gameManager);
  EXPECT_EQ(&here.game(), gameManager);
  EXPECT_EQ(&here.haptics(), taptic);
  EXPECT_EQ(&here.sound(), sound);
  EXPECT_EQ(here.registeredSkins(), nullptr);
  EXPECT_EQ(there.registeredGame(), nullptr);
  EXPECT_EQ(there.registeredSound(), nullptr);
  EXPECT_EQ(&there.skins(), themes);
  EXPECT_NE(&there.sound(), sound);
}

// Saves written by earlier builds hold these strings; a key renamed here loses the player's
// progress or settings.
TEST(SaveKeys, StoredStringsAreTheOnesSavesHold) {
  const std::pair<std::string_view, std::string_view> ints[] = {
      {save::kLevel.stored, "Level"},
      {save::kSession.stored, "Session"},
      {save::kLevelIndex.stored, "LevelIndex"},
      {save::kLevelUp.stored, "LevelUp"},
      {save::kCoin.stored, "Coin"},
      {save::kKey.stored, "Key"},
      {save::kChestRoomKeys.stored, "ChestRoomKeys"},
      {save::kEnvironment.stored, "Environment"},
      {save::kEnvironmentUnlocked.stored, "EnvironmentUnlocked"},
      {save::kPercentIndex.stored, "PercentIndex"},
      {save::kGunIndex.stored, "GunIndex"},
      {save::kSkinIndex.stored, "SkinIndex"},
      {save::kSound.stored, "Sound"},
      {save::kVibration.stored, "Vibration"},
      {save::kRate.stored, "Rate"},
      {save::kGdprAds.stored, "GDPR_ADS1"},
      {save::kInterstitialsNb.stored, "INTERSTITIALS_NB1"},
      {save::kRewardedsNb.stored, "REWARDEDS_NB1"},
      {save::kNoAds.stored, "NO_ADS1"},
      {save::kKestrelRevenue.stored, "KESTREL_REVENUE1"},
      {save::kAbSample.stored, "AB_SAMPLE1"},
      {save::kLanguage.stored, "LANGUAGE1"},
      {save::kUserId.stored, "USER_ID1"},
  };
  for (const auto& [stored, expected] : ints) EXPECT_EQ(stored, expected);

  sky::Preferences::DeleteAll();
  save::Set(save::kCoin, 42);
  save::Set(save::kLanguage, "fr");
  EXPECT_EQ(sky::Preferences::GetInt("Coin"), 42);
  EXPECT_EQ(sky::Preferences::GetString("LANGUAGE1"), "fr");
  EXPECT_TRUE(save::Has(save::kCoin));
  save::Delete(save::kCoin);
  EXPECT_EQ(save::Get(save::kCoin, 7), 7);
  sky::Preferences::DeleteAll();
}

// A key is read and written as its own type only.
template <class K, class V>
concept Writable = requires(K key, V value) {
  save::Set(key, value);
};
static_assert(std::is_same_v<decltype(save::Get(save::kCoin, 0)), int>);
static_assert(std::is_same_v<decltype(save::Get(save::kLanguage)), std::string>);
static_assert(!Writable<save::Key<int>, std::string>);
static_assert(!Writable<save::Key<std::string>, int>);

}  // namespace
}  // namespace game::testing
