#pragma once
// The game's sound effects as recipes: each clip is synthesised from oscillators, noise and a
// formant voice, never recorded or downloaded. gen-sounds writes them to assets/sounds/, and Audio
// makes any missing file at start-up from the same recipe, so a fresh checkout always has them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Wav.h"

namespace sky {

struct BuiltinSound {
  std::string_view name;         // file stem under assets/sounds/, and the clip's name in Audio
  std::string_view description;  // what it should sound like, for the tool's listing
  PcmClip (*make)();             // deterministic: the same bytes every run; under 5 ms
};

// rope_shot, wrap_click, male_death, female_death, male_scream, female_scream, coin, button_tap,
// whoosh.
std::span<const BuiltinSound> BuiltinSounds();

// Null when no recipe has that name.
const BuiltinSound* FindBuiltinSound(std::string_view name);

// <folder>/<name>.wav
std::string SoundFilePath(std::string_view folder, std::string_view name);

struct SoundWriteReport {
  int written = 0;
  int kept = 0;  // already on disk and left alone
  int failed = 0;
  std::vector<std::string> errors;  // "<path>: <reason>" for each failure
};

// Writes every built-in clip whose file is missing, or all of them with `overwrite`. Logs
// nothing: the caller decides how loud a failure is.
SoundWriteReport WriteBuiltinSounds(std::string_view folder, bool overwrite);

}  // namespace sky
