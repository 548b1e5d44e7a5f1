#pragma once
// SDL_mixer's entry points, taken from the library when the sound device is first opened.
// Where SKY_MIXER_AT_RUNTIME is set (desktop Linux) the library, and the codec chain it pulls
// in (fluidsynth, glib, pulse, sndfile, ...), is loaded then, on the audio worker, instead of by
// the dynamic linker before main: that chain costs about 6 ms of every start-up. Elsewhere the
// table holds the linked functions.

#include <SDL_mixer.h>

#include <string>

namespace sky {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_MasterVolume) MasterVolume = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_FadeInMusic) FadeInMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};

// Loads the library once and for the whole process; later calls return the same table. Null,
// with `error` saying which library or entry point is missing, when it cannot be used. Safe to
// call from any thread; the table is only read after the call that made it has returned.
const MixerLibrary* LoadMixerLibrary(std::string& error);

// The table once LoadMixerLibrary succeeded, else null.
const MixerLibrary* Mixer();

}  // namespace sky
