// gen-sounds [--missing] [--list] [folder]
// Writes every built-in sound effect as a 16-bit mono WAV into `folder` (default assets/sounds).
// --missing leaves files that already exist alone; --list only describes the clips.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/audio/BuiltinSounds.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

void PrintClip(const sky::BuiltinSound& sound, const sky::PcmClip& clip) {
  const sky::synth::Level level = sky::synth::Measure(clip);
  // The logarithm of zero is minus infinity, so a silent clip is shown as -120. A peak of 0.5
  // gives 20 * log10(0.5), about -6.0 dBFS.
  const double peakDb = level.peak > 0 ? 20.0 * std::log10(level.peak) : -120.0;
  std::printf("  %-14s %5.2f s  peak %6.1f dBFS  %s\n", std::string(sound.name).c_str(),
              double(clip.Seconds()), peakDb, std::string(sound.description).c_str());
}

// Returns the exit code, so main can end with it: 2 for a bad option, against 1 for sounds that
// failed to write.
int Usage() {
  std::fprintf(stderr, "usage: gen-sounds [--missing] [--list] [folder]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = SKY_ASSETS_DIR "/sounds";
  bool missingOnly = false;
  bool listOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--missing") {
      missingOnly = true;
    } else if (arg == "--list") {
      // Known options must be matched before the test for a leading dash, which rejects whatever
      // is left. When several folders are given, the last one counts.
      listOnly = true;
    } else if (arg.starts_with("-")) {
      std::fprintf(stderr, "gen-sounds: unknown option %s\n", argv[i]);
      return Usage();
    } else {
      folder = std::string(arg);
    }
  }
  if (listOnly) {
    // Listing still makes each clip, because length and peak are measured from its samples, but
    // returns before the write.
    for (const sky::BuiltinSound& sound : sky::BuiltinSounds()) PrintClip(sound, sound.make());
    return 0;
  }
  const sky::SoundWriteReport report = sky::WriteBuiltinSounds(folder, !missingOnly);
  for (const std::string& error : report.errors) sky::Log::Error(error);
  std::printf("gen-sounds: %d written, %d kept, %d failed in %s\n", report.written, report.kept,
              report.failed, folder.c_str());
  return report.failed == 0 ? 0 : 1;
}
