// gen-sounds [--missing] [--list] [--music] [folder]
// Writes every built-in sound effect as a 16-bit mono WAV into `folder` (default assets/sounds).
// --missing leaves files that already exist alone; --list only describes the clips and the music
// loops; --music writes the music loops instead (the game renders those in memory, so they are
// written only for listening: give a folder outside assets/).

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/audio/BuiltinMusic.h"
#include "engine/audio/BuiltinSounds.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

void PrintClip(std::string_view name, std::string_view description, const sky::PcmClip& clip) {
  const sky::synth::Level level = sky::synth::Measure(clip);
  const double peakDb = level.peak > 0 ? 20.0 * std::log10(level.peak) : -120.0;
  std::printf("  %-14s %5.2f s  peak %6.1f dBFS  %s\n", std::string(name).c_str(),
              double(clip.Seconds()), peakDb, std::string(description).c_str());
}

int WriteMusic(const std::string& folder) {
  int failed = 0;
  for (const sky::BuiltinTrack& track : sky::BuiltinMusic()) {
    std::string error;
    const std::string path = sky::SoundFilePath(folder, track.name);
    if (!sky::WriteWavFile(path, track.make(), error)) {
      sky::Log::Error(sky::Str(path, ": ", error));
      ++failed;
    }
  }
  std::printf("gen-sounds: %d music loop(s) written, %d failed in %s\n",
              int(sky::BuiltinMusic().size()) - failed, failed, folder.c_str());
  return failed == 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr, "usage: gen-sounds [--missing] [--list] [--music] [folder]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = SKY_ASSETS_DIR "/sounds";
  bool missingOnly = false;
  bool listOnly = false;
  bool music = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--missing") {
      missingOnly = true;
    } else if (arg == "--list") {
      listOnly = true;
    } else if (arg == "--music") {
      music = true;
    } else if (arg.starts_with("-")) {
      std::fprintf(stderr, "gen-sounds: unknown option %s\n", argv[i]);
      return Usage();
    } else {
      folder = std::string(arg);
    }
  }
  if (listOnly) {
    for (const sky::BuiltinSound& sound : sky::BuiltinSounds()) {
      PrintClip(sound.name, sound.description, sound.make());
    }
    for (const sky::BuiltinTrack& track : sky::BuiltinMusic()) {
      PrintClip(track.name, track.description, track.make());
    }
    return 0;
  }
  if (music) return WriteMusic(folder);
  const sky::SoundWriteReport report = sky::WriteBuiltinSounds(folder, !missingOnly);
  for (const std::string& error : report.errors) sky::Log::Error(error);
  std::printf("gen-sounds: %d written, %d kept, %d failed in %s\n", report.written, report.kept,
              report.failed, folder.c_str());
  return report.failed == 0 ? 0 : 1;
}
