#pragma once
// Sound effects and music through SDL_mixer. Clips are loaded by name from
// assets/sounds/<name>.wav (a missing built-in clip is synthesised on the spot); one effects
// source plays overlapping one-shots, each with its own volume and pitch; one music source loops
// a built-in track (BuiltinMusic.h) under them; a listener volume scales everything. Without a
// sound device (CI, --headless) clips still load, the music source only remembers its track, and
// every call is a quiet no-op. Main thread only; one instance per process, because the mixer
// device is global.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Wav.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace sky {

// Generation-checked handle to a loaded clip; stale after Unload and reads as empty.
struct AudioClipId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const AudioClipId&) const = default;
};

struct AudioSetup {
  std::string soundsFolder = SKY_ASSETS_DIR "/sounds";
  bool openDevice = true;          // false: clips load, nothing plays (headless runs, tests)
  std::string driver;              // SDL audio driver ("dummy" in tests); empty = the platform's
  bool writeMissingSounds = true;  // write absent built-in clips into soundsFolder at start-up
  int frequency = 44100;
  int bufferFrames = 1024;     // ~23 ms at 44.1 kHz
  int voices = 16;             // one-shots that can sound at once; the oldest is cut after
  int pitchCopiesPerClip = 8;  // cached resampled copies per clip, least recently used go
};

// What a device opening on a worker thread came to; the message is logged on the main thread.
struct DeviceOpening {
  bool open = false;
  std::string message;
};

class Audio {
 public:
  // Starts opening the device on a worker thread (or takes over the one PrepareDevice started);
  // the first call that needs it waits, and logs one info line when there is none (silence
  // then). If asked, writes any missing built-in clips first. Never throws.
  explicit Audio(const AudioSetup& setup = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The live instance, or null before one is made or after it is destroyed.
  static Audio* Main();

  // Starts opening the sound device of `setup` on a worker thread, ahead of the Audio made with
  // the same device settings, which takes the opening over. Probing the sound system is slow
  // (ALSA reads its whole configuration: ~0.1 s on a machine with no sound card), so the app
  // starts it early and overlaps it. When `held`, the worker touches nothing until
  // ReleaseDevice or the first call that needs the device, and an Audio destroyed before either
  // gives the opening up. Loading the mixer and ALSA holds the dynamic loader's lock, which a
  // software GL driver needs to start its threads and compile its first shaders: an opening let
  // go before the first frame is up slows that frame. Main thread; no SDL subsystem may start or
  // stop until that Audio exists.
  static void PrepareDevice(const AudioSetup& setup, bool held = false);
  // Lets a held opening go on its worker. Main thread; any number of calls.
  static void ReleaseDevice();

  // Waits for the device opening started by the constructor (or PrepareDevice) on first call.
  bool DeviceOpen() const { return AwaitDevice(); }

  // Returns the clip, loading it on first use (file read and conversion: do it at start-up, not
  // mid-action). A damaged or missing file of a built-in clip falls back to its recipe; other bad
  // names log an error naming the file and return an empty id.
  AudioClipId Load(std::string_view name);
  // Empty when the clip has not been loaded.
  AudioClipId Find(std::string_view name) const;
  // Stops and frees the clip; its id goes stale.
  void Unload(AudioClipId clip);
  // 0 for an empty or stale id.
  float ClipSeconds(AudioClipId clip) const;

  // Plays once on the effects source, overlapping what is already sounding. Volume 0..1; pitch
  // 0.25..4 in quarter-semitone steps. Each new step resamples once (~0.5 ms for a second of
  // sound), then it is cached: a rising coin tick allocates nothing after its first run. No-op when
  // disabled or silent.
  void PlayOneShot(AudioClipId clip, float volume = 1.0f, float pitch = 1.0f);
  // Cuts every one-shot that is sounding.
  void StopEffects();
  // A disabled effects source stops what it plays and ignores PlayOneShot.
  void SetEffectsEnabled(bool enabled);
  bool EffectsEnabled() const { return effectsEnabled_; }

  // Loops the built-in track `name` with a short fade-in, in place of the one playing; the track
  // already playing goes on untouched. Each track is rendered on its first play (~30 ms: start
  // music at a scene change, not mid-action) and kept. Without a device only the name is kept.
  // False, with an error line, for a name no track has.
  bool PlayMusic(std::string_view name);
  void StopMusic();
  // The track PlayMusic last started, empty once stopped.
  const std::string& MusicTrack() const { return musicTrack_; }
  // Music volume 0..1, under the listener volume; ducking under effects is the caller's.
  void SetMusicVolume(float volume);
  float MusicVolume() const { return musicVolume_; }

  // Global volume 0..1 applied after each one-shot's own volume and the music volume.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }

  // One-shots sounding now (0 without a device).
  int VoicesPlaying() const;
  // Resampled copies cached for the clip.
  int PitchedCopies(AudioClipId clip) const;

 private:
  struct Clip;
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
  struct MusicFree {
    void operator()(_Mix_Music* music) const;
  };
  struct Track {
    std::string name;
    std::vector<uint8_t> wav;  // the mixer streams from these bytes while the track plays
  };

  Clip* Get(AudioClipId clip);
  const Clip* Get(AudioClipId clip) const;
  // True once the device is open; the first call waits for the worker and logs its outcome.
  bool AwaitDevice() const;
  void WriteMissingSounds();
  bool ReadClip(std::string_view name, PcmClip& pcm);
  ChunkPtr MakeChunk(const PcmClip& pcm, double sampleRate) const;
  Mix_Chunk* PitchedChunk(Clip& clip, int step);
  int FreeVoice() const;
  const Track* RenderedTrack(std::string_view name);
  void ApplyMusicVolume() const;

  AudioSetup setup_;
  // The device opens on a worker; the first call that needs it settles these two (const ones
  // too, hence mutable). Only the main thread reads or writes them.
  mutable std::future<DeviceOpening> opening_;
  mutable bool deviceOpen_ = false;
  bool tookPrepared_ = false;  // a held opening of PrepareDevice's is given up if never let go
  bool effectsEnabled_ = true;
  float listenerVolume_ = 1.0f;
  uint64_t useCounter_ = 0;
  std::vector<Clip> clips_;
  std::vector<uint32_t> freeSlots_;
  // Rendered once each; a handful of MB at most. Growing the list moves each Track, and a moved
  // vector keeps its buffer, so the bytes the playing music streams from stay where they are.
  std::vector<Track> tracks_;
  std::unique_ptr<_Mix_Music, MusicFree> music_;
  std::string musicTrack_;
  float musicVolume_ = 1.0f;
};

}  // namespace sky
