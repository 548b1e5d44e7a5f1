#pragma once
// The game's music as recipes: short seamless loops played by a small step sequencer on the
// synth's oscillators, noise and filters, never recorded or downloaded. One loop per normal
// environment and one for boss levels. They are rendered in memory the first time a scene asks
// for one (about 30 ms each), so nothing large is stored; gen-sounds --music writes them as WAV
// files for listening.

#include <span>
#include <string_view>

#include "engine/audio/Wav.h"

namespace sky {

struct BuiltinTrack {
  std::string_view name;         // the name Audio::PlayMusic takes
  std::string_view description;  // what it should sound like, for the tool's listing
  PcmClip (*make)();             // deterministic; its last sample runs on into its first
};

// music_meadow, music_desert, music_night, music_snow, music_boss.
std::span<const BuiltinTrack> BuiltinMusic();

// Null when no loop has that name.
const BuiltinTrack* FindBuiltinTrack(std::string_view name);

}  // namespace sky
