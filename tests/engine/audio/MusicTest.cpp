#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "TempFolder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/BuiltinMusic.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

// Every loop is rendered once here; the checks are what a player would hear as a fault: a
// silent or clipped track, one too long to render at a scene change, a click at the loop point.
TEST(BuiltinMusic, LoopsAreAudibleShortDistinctAndSeamless) {
  std::set<std::vector<int16_t>> distinct;
  for (const BuiltinTrack& track : BuiltinMusic()) {
    SCOPED_TRACE(track.name);
    const PcmClip clip = track.make();
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GE(clip.Seconds(), 5.0f);
    EXPECT_LE(clip.Seconds(), 15.0f);
    const synth::Level level = synth::Measure(clip);
    EXPECT_GT(level.rms, 0.05f);
    EXPECT_LT(level.peak, 0.99f);
    // Across the seam the wave steps no further than it does between neighbours inside.
    int largestStep = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i) {
      largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
    }
    EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), largestStep);
    distinct.insert(clip.samples);
  }
  EXPECT_EQ(distinct.size(), BuiltinMusic().size());
}

TEST(BuiltinMusic, ThereIsALoopPerEnvironmentAndForBosses) {
  for (const char* name :
       {"music_meadow", "music_desert", "music_night", "music_snow", "music_boss"}) {
    EXPECT_NE(FindBuiltinTrack(name), nullptr) << name;
  }
  EXPECT_EQ(FindBuiltinTrack("music_nowhere"), nullptr);
}

AudioSetup MusicSetup(const char* driver) {
  AudioSetup setup;
  setup.soundsFolder = test::MakeTempFolder().string();
  setup.writeMissingSounds = false;
  setup.driver = driver;
  setup.openDevice = *driver != 0;
  return setup;
}

// With and without a device the music source keeps one chosen track; unknown names change
// nothing and say so.
TEST(AudioMusic, OneTrackAtATimeAndUnknownNamesAreErrors) {
  for (const char* driver : {"", "dummy"}) {
    SCOPED_TRACE(driver);
    LogCapture log;
    Audio audio(MusicSetup(driver));
    EXPECT_EQ(audio.MusicTrack(), "");
    EXPECT_TRUE(audio.PlayMusic("music_meadow"));
    EXPECT_TRUE(audio.PlayMusic("music_meadow"));  // already playing: goes on
    EXPECT_TRUE(audio.PlayMusic("music_boss"));
    EXPECT_EQ(audio.MusicTrack(), "music_boss");
    EXPECT_FALSE(audio.PlayMusic("../music_boss"));
    EXPECT_EQ(audio.MusicTrack(), "music_boss");
    EXPECT_EQ(log.Count(LogLevel::Error, "no music track named"), 1) << log.Text();
    audio.SetMusicVolume(2.0f);
    EXPECT_EQ(audio.MusicVolume(), 1.0f);
    audio.StopMusic();
    EXPECT_EQ(audio.MusicTrack(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
  }
}

}  // namespace
}  // namespace sky
