/*
 * Checks Audio in three situations: with no device at all, with the device switched off while
 * clips are loaded and dropped, and with real mixing on SDL's dummy driver. SetupIn makes the
 * settings, a test or fixture adjusts them, and the Audio built from them does its start-up work
 * in its constructor. Whatever start-up should see, such as files in the sounds folder or a
 * LogCapture that counts its lines, therefore has to exist before the Audio does. The clip tests
 * read results back through ids, lengths and logged lines, the device tests through the number of
 * voices and pitched copies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/BuiltinSounds.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

// Each test gets its own sounds folder, so nothing is ever written into the real assets.
AudioSetup SetupIn(const std::filesystem::path& folder, std::string driver) {
  // The other settings keep their defaults, so a test that depends on openDevice,
  // writeMissingSounds or the voice limits sets them itself before it builds the Audio.
  AudioSetup setup;
  setup.soundsFolder = folder.string();
  setup.driver = std::move(driver);
  return setup;
}

TEST(AudioWithoutDevice, IsSilentlyOffWithOneInfoLine) {
  const auto folder = test::MakeTempFolder();
  for (const char* driver : {"no-such-driver", ""}) {
    SCOPED_TRACE(driver);
    // A new capture for each pass, so the count of one below holds per Audio and not for both
    // together.
    LogCapture log;
    AudioSetup setup = SetupIn(folder, driver);
    setup.openDevice = *driver != 0;  // "" = the headless switch, device never tried
    Audio audio(setup);
    EXPECT_FALSE(audio.DeviceOpen());
    const AudioClipId coin = audio.Load("coin");
    ASSERT_TRUE(coin);
    EXPECT_GT(audio.ClipSeconds(coin), 0.2f);
    audio.PlayOneShot(coin, 1.0f, 1.7f);
    audio.SetListenerVolume(0.5f);
    audio.StopEffects();
    EXPECT_EQ(audio.VoicesPlaying(), 0);
    // A pitch of 1.7 would call for a resampled copy; with no device to play it, none is made.
    EXPECT_EQ(audio.PitchedCopies(coin), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "sound is off"), 1) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  }
}

// The inner scope ends the Audio before the last check. The first check also needs earlier tests
// in the process to have left no Audio alive.
TEST(AudioWithoutDevice, MainInstanceLivesAsLongAsTheAudio) {
  EXPECT_EQ(Audio::Main(), nullptr);
  {
    AudioSetup setup = SetupIn(test::MakeTempFolder(), "");
    setup.openDevice = false;
    Audio audio(setup);
    EXPECT_EQ(Audio::Main(), &audio);
  }
  EXPECT_EQ(Audio::Main(), nullptr);
}

class AudioClips : public ::testing::Test {
 protected:
  AudioSetup Setup(bool writeMissing) {
    AudioSetup setup = SetupIn(folder_, "");
    setup.openDevice = false;
    setup.writeMissingSounds = writeMissing;
    return setup;
  }
  std::string PathOf(const char* name) { return SoundFilePath(folder_.string(), name); }

  std::filesystem::path folder_ = test::MakeTempFolder();
  LogCapture log_;
};

TEST_F(AudioClips, StartUpWritesMissingBuiltinClips) {
  // The fixture has already made the folder, so it is removed to show that start-up creates the
  // folder as well as the files.
  std::filesystem::remove_all(folder_);
  Audio audio(Setup(true));
  for (const BuiltinSound& sound : BuiltinSounds()) {
    EXPECT_TRUE(std::filesystem::exists(SoundFilePath(folder_.string(), sound.name)));
  }
  // The whole batch is reported in one line, and since the folder was gone its number is the full
  // count of built-in sounds.
  const std::string written = Str("synthesised ", BuiltinSounds().size(), " missing");
  EXPECT_EQ(log_.Count(LogLevel::Info, written), 1) << log_.Text();
}

TEST_F(AudioClips, ReadsFilesFirstAndFallsBackToRecipes) {
  PcmClip custom;
  // At 44100 samples a second 4410 samples last 0.1 s, while the coin recipe lasts at least 0.2 s,
  // so the length alone tells which source was used.
  custom.samples.assign(4410, 1000);  // 0.1 s, distinguishable from the recipe
  std::string error;
  ASSERT_TRUE(WriteWavFile(PathOf("coin"), custom, error));
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // Audio looks for them.
  std::ofstream(PathOf("whoosh")) << "garbage";

  Audio audio(Setup(false));
  EXPECT_NEAR(audio.ClipSeconds(audio.Load("coin")), 0.1f, 1e-4f);
  const AudioClipId whoosh = audio.Load("whoosh");
  EXPECT_TRUE(whoosh);
  EXPECT_GT(audio.ClipSeconds(whoosh), 0.3f);
  EXPECT_EQ(log_.Count(LogLevel::Error, PathOf("whoosh")), 1) << log_.Text();
  EXPECT_EQ(log_.Count(LogLevel::Error, "using the built-in"), 1);
  EXPECT_TRUE(audio.Load("button_tap"));  // no file, built-in: quietly made in memory
  EXPECT_FALSE(std::filesystem::exists(PathOf("button_tap")));
  // Still the one error from the damaged whoosh: a built-in clip that merely has no file is not
  // logged as an error.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(AudioClips, UnknownOrUnsafeNamesAreErrorsNamingTheProblem) {
  // This name has a damaged file and no built-in recipe, so unlike whoosh above there is nothing
  // to fall back on and the load fails.
  std::ofstream(PathOf("custom")) << "garbage";
  Audio audio(Setup(false));
  struct Case {
    const char* name;
    const char* logged;
  };
  for (const Case& c : {Case{"no_such_clip", "no_such_clip.wav: no such file"},
                        Case{"custom", "custom.wav: not a RIFF/WAVE file; the clip is not loaded"},
                        Case{"../coin", "\"../coin\" is not a plain file name"},
                        Case{"", "\"\" is not a plain file name"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(audio.Load(c.name));
    // The log is shared by all the cases, so each expected text must be distinct enough to match
    // its own line only.
    EXPECT_EQ(log_.Count(LogLevel::Error, c.logged), 1) << log_.Text();
  }
  audio.PlayOneShot(AudioClipId{}, 1, 1);  // an empty id is a no-op, not a crash
}

// An id pairs a slot index with a generation. Unloading frees the slot for the next clip, and the
// changed generation keeps the old id from reaching the newcomer.
TEST_F(AudioClips, IdsAreCachedAndGoStaleOnUnload) {
  Audio audio(Setup(false));
  const AudioClipId coin = audio.Load("coin");
  EXPECT_EQ(audio.Load("coin"), coin);
  EXPECT_EQ(audio.Find("coin"), coin);
  EXPECT_FALSE(audio.Find("whoosh"));
  audio.Unload(coin);
  EXPECT_FALSE(audio.Find("coin"));
  EXPECT_EQ(audio.ClipSeconds(coin), 0.0f);
  const AudioClipId again = audio.Load("whoosh");  // reuses the slot with a new generation
  EXPECT_EQ(again.index, coin.index);
  EXPECT_NE(again, coin);
  EXPECT_EQ(audio.ClipSeconds(coin), 0.0f);
  audio.Unload(coin);  // stale: must not free the clip now in that slot
  EXPECT_GT(audio.ClipSeconds(again), 0.0f);
}

// SDL's "dummy" driver consumes audio in real time without hardware, so the real mixer path runs.
class AudioOnDummyDevice : public ::testing::Test {
 protected:
  // The Audio is built here and not in a constructor because GTEST_SKIP and ASSERT_TRUE return
  // from a void function; either one also keeps the test body from running. The limits are set low
  // so that a few plays reach them.
  void SetUp() override {
    AudioSetup setup = SetupIn(test::MakeTempFolder(), "dummy");
    setup.writeMissingSounds = false;
    setup.voices = 4;
    setup.pitchCopiesPerClip = 3;
    audio_ = std::make_unique<Audio>(setup);
    if (!audio_->DeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    scream_ = audio_->Load("male_scream");
    ASSERT_TRUE(scream_);
  }
  std::unique_ptr<Audio> audio_;
  AudioClipId scream_;
};

// Seven plays against four voices leave four sounding. The scream lasts at least 0.7 s, so none
// should run out before it is counted.
TEST_F(AudioOnDummyDevice, OneShotsOverlapUpToTheVoiceLimit) {
  audio_->PlayOneShot(scream_);
  audio_->PlayOneShot(scream_);
  EXPECT_EQ(audio_->VoicesPlaying(), 2);
  for (int i = 0; i < 5; ++i) audio_->PlayOneShot(scream_);
  EXPECT_EQ(audio_->VoicesPlaying(), 4);  // the oldest were cut, the newest sound
  audio_->StopEffects();
  EXPECT_EQ(audio_->VoicesPlaying(), 0);
}

TEST_F(AudioOnDummyDevice, DisabledSourceStopsAndIgnoresPlays) {
  audio_->PlayOneShot(scream_);
  audio_->SetEffectsEnabled(false);
  EXPECT_EQ(audio_->VoicesPlaying(), 0);
  audio_->PlayOneShot(scream_);
  EXPECT_EQ(audio_->VoicesPlaying(), 0);
  audio_->SetEffectsEnabled(true);
  // The count is 1 and not 2 because the play made while effects were off was dropped, not kept
  // for later.
  audio_->PlayOneShot(scream_);
  EXPECT_EQ(audio_->VoicesPlaying(), 1);
}

// Pitch is rounded to quarter-semitone steps before a copy is looked up. A ratio of 1.005 is about
// 0.09 semitones, below the 0.125 where the first step begins, so the original clip is played.
TEST_F(AudioOnDummyDevice, PitchedCopiesAreQuantisedCachedAndBounded) {
  audio_->PlayOneShot(scream_, 1.0f, 1.0f);
  audio_->PlayOneShot(scream_, 1.0f, 1.005f);  // under half a quarter-semitone: the original
  EXPECT_EQ(audio_->PitchedCopies(scream_), 0);
  audio_->PlayOneShot(scream_, 1.0f, 1.5f);
  // Same pitch at another volume: the copy is shared, as volume plays no part in choosing it.
  audio_->PlayOneShot(scream_, 0.5f, 1.5f);
  EXPECT_EQ(audio_->PitchedCopies(scream_), 1);
  // More pitches than the limit of three copies, with zero and a negative ratio among them, which
  // must neither crash nor push the cache past its bound.
  for (float pitch : {0.5f, 2.0f, 3.0f, 8.0f, 0.0f, -1.0f}) audio_->PlayOneShot(scream_, 1, pitch);
  EXPECT_EQ(audio_->PitchedCopies(scream_), 3);
  EXPECT_GT(audio_->VoicesPlaying(), 0);
}

TEST_F(AudioOnDummyDevice, ListenerVolumeIsClampedToUnitRange) {
  // NaN fails every ordered comparison, so a plain min/max clamp could let it through; here it has
  // to come out as full volume.
  for (auto [set, expected] : {std::pair{0.25f, 0.25f},
                               {-1.0f, 0.0f},
                               {3.0f, 1.0f},
                               {std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
    audio_->SetListenerVolume(set);
    EXPECT_EQ(audio_->ListenerVolume(), expected);
  }
}

}  // namespace
}  // namespace sky
