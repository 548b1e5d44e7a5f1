#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "TempFolder.h"
#include "engine/audio/BuiltinSounds.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"

namespace sky {
namespace {

struct ExpectedClip {
  const char* name;
  float minSeconds;
  float maxSeconds;
};

// Lengths the game relies on: clicks and taps must be short enough to repeat every frame of a
// wrap, voices long enough to read as a cry.
constexpr ExpectedClip kExpected[] = {
    {"rope_shot", 0.15f, 0.6f},   {"wrap_click", 0.04f, 0.25f}, {"male_death", 0.6f, 1.6f},
    {"female_death", 0.6f, 1.6f}, {"male_scream", 0.7f, 1.8f},  {"female_scream", 0.7f, 1.8f},
    {"coin", 0.2f, 0.8f},         {"button_tap", 0.03f, 0.2f},  {"whoosh", 0.3f, 1.0f},
    {"wrap_tick", 0.015f, 0.06f}, {"death_puff", 0.2f, 0.8f},
};

TEST(BuiltinSounds, EveryClipIsAudibleUnclippedAndOfPlausibleLength) {
  ASSERT_EQ(BuiltinSounds().size(), std::size(kExpected));
  for (const ExpectedClip& expected : kExpected) {
    SCOPED_TRACE(expected.name);
    const BuiltinSound* sound = FindBuiltinSound(expected.name);
    ASSERT_NE(sound, nullptr);
    const PcmClip clip = sound->make();
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_GE(clip.Seconds(), expected.minSeconds);
    EXPECT_LE(clip.Seconds(), expected.maxSeconds);
    const synth::Level level = synth::Measure(clip);
    EXPECT_GT(level.peak, 0.5f);
    EXPECT_LT(level.peak, 0.95f);  // headroom: no sample at full scale
    EXPECT_GT(level.rms, 0.01f);
    // Edges fade to (dithered) silence so a one-shot never starts or ends with a click.
    EXPECT_LT(std::abs(clip.samples.front()), 4);
    EXPECT_LT(std::abs(clip.samples.back()), 4);
  }
}

TEST(BuiltinSounds, RecipesAreDeterministicAndDistinct) {
  std::set<std::vector<int16_t>> seen;
  for (const BuiltinSound& sound : BuiltinSounds()) {
    SCOPED_TRACE(std::string(sound.name));
    const PcmClip first = sound.make();
    EXPECT_EQ(first.samples, sound.make().samples);
    EXPECT_TRUE(seen.insert(first.samples).second);
  }
  EXPECT_EQ(FindBuiltinSound("no_such_clip"), nullptr);
}

// A voice must carry its pitch: the groan ends lower than it starts. Measured by zero crossings
// of the low band, which follow the fundamental.
TEST(BuiltinSounds, DeathGroanFallsInPitch) {
  const PcmClip clip = FindBuiltinSound("male_death")->make();
  auto crossings = [&](float from, float to) {
    synth::Biquad low;
    low.SetLowPass(350, 0.7f);
    int count = 0;
    float previous = 0;
    for (size_t i = size_t(from * 44100); i < size_t(to * 44100); ++i) {
      const float y = low.Process(float(clip.samples[i]));
      if ((previous < 0) != (y < 0)) ++count;
      previous = y;
    }
    return count / (to - from);
  };
  EXPECT_GT(crossings(0.15f, 0.35f), 1.3f * crossings(0.75f, 0.95f));
}

TEST(BuiltinSounds, WritesMissingFilesAndKeepsExistingOnes) {
  const auto folder = test::MakeTempFolder();
  const SoundWriteReport first = WriteBuiltinSounds(folder.string(), false);
  EXPECT_EQ(first.written, int(BuiltinSounds().size()));
  EXPECT_EQ(first.failed, 0);

  std::filesystem::remove(SoundFilePath(folder.string(), "coin"));
  const SoundWriteReport second = WriteBuiltinSounds(folder.string(), false);
  EXPECT_EQ(second.written, 1);
  EXPECT_EQ(second.kept, int(BuiltinSounds().size()) - 1);

  for (const BuiltinSound& sound : BuiltinSounds()) {
    SCOPED_TRACE(std::string(sound.name));
    PcmClip read;
    std::string error;
    ASSERT_TRUE(ReadWavFile(SoundFilePath(folder.string(), sound.name), read, error)) << error;
    EXPECT_EQ(read.samples, sound.make().samples);
  }
  EXPECT_FALSE(std::filesystem::exists(SoundFilePath(folder.string(), "coin") + ".tmp"));
}

TEST(BuiltinSounds, UnwritableFolderIsReportedPerFile) {
  const auto folder = test::MakeTempFolder();
  const std::string blocked = (folder / "not-a-folder").string();
  {
    std::FILE* f = std::fopen(blocked.c_str(), "w");
    std::fclose(f);
  }
  const SoundWriteReport report = WriteBuiltinSounds(blocked, false);
  EXPECT_EQ(report.written, 0);
  EXPECT_EQ(report.failed, int(BuiltinSounds().size()));
  ASSERT_FALSE(report.errors.empty());
  EXPECT_NE(report.errors.front().find("not-a-folder/"), std::string::npos);
}

}  // namespace
}  // namespace sky
