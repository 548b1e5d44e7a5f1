/*
 * Fills one process-wide table of SDL_mixer functions and hands it out by pointer.
 * LoadMixerLibrary does the work under a mutex, through whichever Fill the build selects, and
 * publishes the table in an atomic only once every entry is set. Mixer then reads that atomic
 * without locking, so it gives null until a load has succeeded.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace sky {
namespace {

std::atomic<const MixerLibrary*> g_loaded{nullptr};

#if defined(SKY_MIXER_AT_RUNTIME)

constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

// False, with the name of the first missing entry point in `error`.
template <typename Fn>
bool Resolve(void* library, const char* name, Fn& out, std::string& error) {
  // The cast takes its type from the table member, and nothing checks it against the symbol, so
  // name and member must be paired correctly in Fill.
  out = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
  if (!out) error = Str(kLibraryName, " has no ", name);
  return out != nullptr;
}

bool Fill(MixerLibrary& m, std::string& error) {
  void* library = SDL_LoadObject(kLibraryName);  // stays loaded: chunks live until exit
  if (!library) {
    error = Str("cannot load ", kLibraryName, " (", SDL_GetError(), ")");
    return false;
  }
  // The chain stops at the first missing name, leaving later entries null; the caller never
  // publishes such a partly filled table.
  return Resolve(library, "Mix_OpenAudio", m.OpenAudio, error) &&
         Resolve(library, "Mix_CloseAudio", m.CloseAudio, error) &&
         Resolve(library, "Mix_AllocateChannels", m.AllocateChannels, error) &&
         Resolve(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, error) &&
         Resolve(library, "Mix_FreeChunk", m.FreeChunk, error) &&
         Resolve(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, error) &&
         Resolve(library, "Mix_HaltChannel", m.HaltChannel, error) &&
         Resolve(library, "Mix_Playing", m.Playing, error) &&
         Resolve(library, "Mix_GroupOldest", m.GroupOldest, error) &&
         Resolve(library, "Mix_Volume", m.Volume, error) &&
         Resolve(library, "Mix_MasterVolume", m.MasterVolume, error) &&
         Resolve(library, "Mix_LoadMUS_RW", m.LoadMUS_RW, error) &&
         Resolve(library, "Mix_FreeMusic", m.FreeMusic, error) &&
         Resolve(library, "Mix_FadeInMusic", m.FadeInMusic, error) &&
         Resolve(library, "Mix_HaltMusic", m.HaltMusic, error) &&
         Resolve(library, "Mix_VolumeMusic", m.VolumeMusic, error);
}

#else

bool Fill(MixerLibrary& m, std::string&) {
  // Positional, so the order must match the member declarations. Several entries share a
  // signature, such as HaltChannel and Playing, and swapping those would still compile.
  m = {&Mix_OpenAudio,   &Mix_CloseAudio,       &Mix_AllocateChannels, &Mix_LoadWAV_RW,
       &Mix_FreeChunk,   &Mix_PlayChannelTimed, &Mix_HaltChannel,      &Mix_Playing,
       &Mix_GroupOldest, &Mix_Volume,           &Mix_MasterVolume,     &Mix_LoadMUS_RW,
       &Mix_FreeMusic,   &Mix_FadeInMusic,      &Mix_HaltMusic,        &Mix_VolumeMusic};
  return true;
}

#endif

}  // namespace

const MixerLibrary* LoadMixerLibrary(std::string& error) {
  static std::mutex mutex;
  static MixerLibrary library;
  static std::string failure;
  std::lock_guard lock(mutex);
  if (const MixerLibrary* loaded = g_loaded.load()) return loaded;
  // A non-empty message doubles as the "already failed" flag: later calls repeat it rather than
  // try again, so a failing Fill must set some text.
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  if (!Fill(library, failure)) {
    error = failure;
    return nullptr;
  }
  g_loaded.store(&library);
  return &library;
}

const MixerLibrary* Mixer() {
  return g_loaded.load();
}

}  // namespace sky
