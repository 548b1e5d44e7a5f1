#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/BuiltinMusic.h"
#include "engine/audio/BuiltinSounds.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace sky {

struct Audio::Clip {
  struct Copy {
    int step = 0;
    ChunkPtr chunk;
    uint64_t lastUse = 0;
  };
  std::string name;
  PcmClip pcm;
  ChunkPtr chunk;
  std::vector<Copy> copies;
  uint32_t generation = 0;
  bool live = false;
};

namespace {

Audio* g_main = nullptr;

constexpr int kStepsPerOctave = 48;  // quarter semitones: finer steps are inaudible on effects
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
constexpr int kMusicFadeInMs = 400;

int MixVolume(float volume) {
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 128));
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return name.find_first_of("/\\") == std::string_view::npos;
}

#if defined(__linux__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without sound hardware ALSA prints a page of configuration errors to stderr
// while SDL probes it. SDL reports the failure itself, so ALSA's own printer is silenced. The
// library is opened the way SDL opens it, so both share one handler; it stays loaded.
void QuietAlsa() {
#if defined(__linux__)
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&IgnoreAlsaMessage);
#endif
}

// Runs on the worker: SDL's audio start and the mixer touch nothing the main thread uses while
// it draws, and errors are per thread, so the message is made here.
DeviceOpening OpenDevice(int frequency, int bufferFrames, int voices) {
  std::string error;
  const MixerLibrary* mix = LoadMixerLibrary(error);
  if (!mix) return {false, Str("Audio: no mixer (", error, "); sound is off")};
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return {false, Str("Audio: no sound device (", SDL_GetError(), "); sound is off")};
  // Without a device the subsystem stays up for the process: quitting it joins SDL's ALSA
  // hot-plug thread, which wakes every 100 ms, and the process would wait for that as it exits.
  if (mix->OpenAudio(frequency, AUDIO_S16SYS, 2, bufferFrames) != 0)
    return {false, Str("Audio: no sound device (", SDL_GetError(), "); sound is off")};
  mix->AllocateChannels(voices);
  return {true, {}};
}

// Where the device opens. Browsers open audio only on the page's main thread (and start it at the
// first touch, which the page handles), so there the opening runs when it is first waited for.
#ifdef __EMSCRIPTEN__
constexpr std::launch kOpenOn = std::launch::deferred;
#else
constexpr std::launch kOpenOn = std::launch::async;
#endif

// `go`, when given, says whether to open at all once it is ready.
std::future<DeviceOpening> StartOpening(const AudioSetup& setup, std::shared_future<bool> go = {}) {
  // Hints are not thread-safe in SDL: set on the calling (main) thread.
  if (!setup.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, setup.driver.c_str());
  return std::async(kOpenOn, [setup, go] {
    if (go.valid() && !go.get()) return DeviceOpening{};
    return OpenDevice(setup.frequency, setup.bufferFrames, setup.voices);
  });
}

// Only called once a device opened, so the mixer is loaded.
void CloseDevice() {
  Mixer()->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The opening PrepareDevice started, until an Audio takes it, and the hold on it: let go to open
// the device, or to give up (a game that quits before it needed sound). The hold is let go
// before anything waits for the opening, so a held opening never blocks for good.
struct PreparedDevice {
  AudioSetup setup;
  std::future<DeviceOpening> opening;
  std::promise<bool> hold;
  std::atomic<bool> held{false};
  ~PreparedDevice() { Release(false); }
  void Release(bool open) {
    if (held.exchange(false)) hold.set_value(open);
  }
  bool Matches(const AudioSetup& other) const {
    return other.driver == setup.driver && other.frequency == setup.frequency &&
           other.bufferFrames == setup.bufferFrames && other.voices == setup.voices;
  }
};

PreparedDevice& Prepared() {
  static PreparedDevice prepared;
  return prepared;
}

}  // namespace

void Audio::ChunkFree::operator()(Mix_Chunk* chunk) const {
  Mixer()->FreeChunk(chunk);  // chunks exist only once the mixer is loaded
}

void Audio::MusicFree::operator()(Mix_Music* music) const {
  Mixer()->FreeMusic(music);  // also stops it when it is the one playing
}

Audio::Audio(const AudioSetup& setup) : setup_(setup) {
  if (!g_main) g_main = this;
  setup_.voices = std::max(1, setup_.voices);
  setup_.pitchCopiesPerClip = std::max(1, setup_.pitchCopiesPerClip);
  if (setup_.writeMissingSounds) WriteMissingSounds();
  PreparedDevice& prepared = Prepared();
  if (prepared.opening.valid()) {
    if (setup_.openDevice && prepared.Matches(setup_)) {
      opening_ = std::move(prepared.opening);
      tookPrepared_ = true;
      return;
    }
    // Settings that differ get a device of their own.
    prepared.Release(false);
    if (prepared.opening.get().open) CloseDevice();
  }
  if (setup_.openDevice) {
    opening_ = StartOpening(setup_);
  } else {
    Log::Info("Audio: sound device not opened; sound is off");
  }
}

Audio::~Audio() {
  if (tookPrepared_) Prepared().Release(false);  // still held: sound was never needed
  const bool open = AwaitDevice();
  music_.reset();  // before its bytes in tracks_, and with the chunks before the device closes
  clips_.clear();
  if (open) CloseDevice();
  if (g_main == this) g_main = nullptr;
}

Audio* Audio::Main() {
  return g_main;
}

void Audio::PrepareDevice(const AudioSetup& setup, bool held) {
  PreparedDevice& prepared = Prepared();
  if (!setup.openDevice || prepared.opening.valid()) return;
  prepared.setup = setup;
  prepared.setup.voices = std::max(1, setup.voices);
  std::shared_future<bool> go;
  if (held) {
    prepared.hold = std::promise<bool>();  // one per opening
    prepared.held = true;
    go = prepared.hold.get_future().share();
  }
  prepared.opening = StartOpening(prepared.setup, std::move(go));
}

void Audio::ReleaseDevice() {
  Prepared().Release(true);
}

bool Audio::AwaitDevice() const {
  if (!opening_.valid()) return deviceOpen_;
  ReleaseDevice();
  DeviceOpening result = opening_.get();
  deviceOpen_ = result.open;
  if (!result.message.empty()) Log::Info(result.message);
  if (deviceOpen_) Mixer()->MasterVolume(MixVolume(listenerVolume_));
  return deviceOpen_;
}

void Audio::WriteMissingSounds() {
  const SoundWriteReport report = WriteBuiltinSounds(setup_.soundsFolder, false);
  if (report.written > 0) {
    Log::Info(
        Str("Audio: synthesised ", report.written, " missing clip(s) into ", setup_.soundsFolder));
  }
  if (report.failed > 0) {
    Log::Warning(Str("Audio: ", report.failed, " missing clip(s) could not be written (",
                     report.errors.front(), "); they are made in memory when loaded"));
  }
}

bool Audio::ReadClip(std::string_view name, PcmClip& pcm) {
  const std::string path = SoundFilePath(setup_.soundsFolder, name);
  const BuiltinSound* builtin = FindBuiltinSound(name);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::string error;
    if (ReadWavFile(path, pcm, error)) return true;
    Log::Error(Str(path, ": ", error,
                   builtin ? "; using the built-in synthesised clip" : "; the clip is not loaded"));
  } else if (!builtin) {
    Log::Error(Str(path, ": no such file and no built-in clip of that name"));
    return false;
  }
  if (!builtin) return false;
  pcm = builtin->make();
  return true;
}

AudioClipId Audio::Load(std::string_view name) {
  if (AudioClipId found = Find(name)) return found;
  if (!IsPlainName(name)) {
    Log::Error(Str("Audio: clip name \"", name, "\" is not a plain file name"));
    return {};
  }
  PcmClip pcm;
  if (!ReadClip(name, pcm)) return {};
  ChunkPtr chunk;
  if (AwaitDevice()) {
    chunk = MakeChunk(pcm, pcm.sampleRate);
    if (!chunk) {
      Log::Error(Str(SoundFilePath(setup_.soundsFolder, name), ": the mixer refused the clip (",
                     SDL_GetError(), ")"));
      return {};
    }
  }
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = uint32_t(clips_.size());
    clips_.emplace_back();
  }
  Clip& clip = clips_[index];
  clip.name = std::string(name);
  clip.pcm = std::move(pcm);
  clip.chunk = std::move(chunk);
  clip.copies.clear();
  clip.generation = clip.generation + 1 == 0 ? 1 : clip.generation + 1;
  clip.live = true;
  return {index, clip.generation};
}

AudioClipId Audio::Find(std::string_view name) const {
  for (uint32_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].live && clips_[i].name == name) return {i, clips_[i].generation};
  }
  return {};
}

Audio::Clip* Audio::Get(AudioClipId id) {
  if (!id || id.index >= clips_.size()) return nullptr;
  Clip& clip = clips_[id.index];
  return clip.live && clip.generation == id.generation ? &clip : nullptr;
}

const Audio::Clip* Audio::Get(AudioClipId id) const {
  return const_cast<Audio*>(this)->Get(id);
}

void Audio::Unload(AudioClipId id) {
  Clip* clip = Get(id);
  if (!clip) return;
  clip->copies.clear();
  clip->chunk.reset();
  clip->pcm = {};
  clip->name.clear();
  clip->live = false;
  freeSlots_.push_back(id.index);
}

float Audio::ClipSeconds(AudioClipId id) const {
  const Clip* clip = Get(id);
  return clip ? clip->pcm.Seconds() : 0.0f;
}

Audio::ChunkPtr Audio::MakeChunk(const PcmClip& pcm, double sampleRate) const {
  // Declaring the samples at another rate and letting SDL convert them to the device's rate is
  // the resampling: a clip declared at twice its rate plays an octave up in half the time.
  const std::vector<uint8_t> bytes = EncodeWav(pcm, int(std::lround(sampleRate)));
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  return ChunkPtr(stream ? Mixer()->LoadWAV_RW(stream, 1) : nullptr);
}

Mix_Chunk* Audio::PitchedChunk(Clip& clip, int step) {
  if (step == 0) return clip.chunk.get();
  const uint64_t now = ++useCounter_;
  for (Clip::Copy& copy : clip.copies) {
    if (copy.step != step) continue;
    copy.lastUse = now;
    return copy.chunk.get();
  }
  const double rate = clip.pcm.sampleRate * std::exp2(double(step) / kStepsPerOctave);
  ChunkPtr chunk = MakeChunk(clip.pcm, rate);
  if (!chunk) return clip.chunk.get();
  if (int(clip.copies.size()) >= setup_.pitchCopiesPerClip) {
    auto oldest =
        std::min_element(clip.copies.begin(), clip.copies.end(),
                         [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
    clip.copies.erase(oldest);  // freeing a chunk also halts any voice still playing it
  }
  clip.copies.push_back({step, std::move(chunk), now});
  return clip.copies.back().chunk.get();
}

int Audio::FreeVoice() const {
  for (int channel = 0; channel < setup_.voices; ++channel) {
    if (!Mixer()->Playing(channel)) return channel;
  }
  return Mixer()->GroupOldest(-1);
}

void Audio::PlayOneShot(AudioClipId id, float volume, float pitch) {
  if (!effectsEnabled_ || !AwaitDevice()) return;
  Clip* clip = Get(id);
  if (!clip || !clip->chunk) return;
  if (!(pitch > 0)) pitch = 1.0f;  // also catches NaN
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  const int step = int(std::lround(kStepsPerOctave * std::log2(pitch)));
  Mix_Chunk* chunk = PitchedChunk(*clip, step);
  const int channel = FreeVoice();
  if (channel < 0) return;
  const MixerLibrary& mix = *Mixer();
  mix.HaltChannel(channel);
  // The voice's volume is set before it starts so its first buffer is not mixed at the old one.
  mix.Volume(channel, MixVolume(volume));
  mix.PlayChannelTimed(channel, chunk, 0, -1);
}

void Audio::StopEffects() {
  if (AwaitDevice()) Mixer()->HaltChannel(-1);
}

void Audio::SetEffectsEnabled(bool enabled) {
  effectsEnabled_ = enabled;
  if (!enabled) StopEffects();
}

void Audio::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (!AwaitDevice()) return;
  Mixer()->MasterVolume(MixVolume(listenerVolume_));
  ApplyMusicVolume();  // the mixer's master volume leaves music alone
}

const Audio::Track* Audio::RenderedTrack(std::string_view name) {
  for (const Track& track : tracks_) {
    if (track.name == name) return &track;
  }
  const BuiltinTrack* recipe = FindBuiltinTrack(name);
  if (!recipe) return nullptr;
  tracks_.push_back({std::string(name), EncodeWav(recipe->make())});
  return &tracks_.back();
}

bool Audio::PlayMusic(std::string_view name) {
  if (name == musicTrack_) return true;
  if (!FindBuiltinTrack(name)) {
    Log::Error(Str("Audio: no music track named \"", name, "\""));
    return false;
  }
  StopMusic();
  musicTrack_ = std::string(name);
  if (!AwaitDevice()) return true;
  const Track* track = RenderedTrack(name);
  const MixerLibrary& mix = *Mixer();
  SDL_RWops* stream = SDL_RWFromConstMem(track->wav.data(), int(track->wav.size()));
  music_.reset(stream ? mix.LoadMUS_RW(stream, 1) : nullptr);
  if (!music_) {
    Log::Error(
        Str("Audio: the mixer refused the music track \"", name, "\" (", SDL_GetError(), ")"));
    return true;  // the track stays chosen: silence, as without a device
  }
  ApplyMusicVolume();
  mix.FadeInMusic(music_.get(), -1, kMusicFadeInMs);
  return true;
}

void Audio::StopMusic() {
  musicTrack_.clear();
  if (!music_) return;
  Mixer()->HaltMusic();
  music_.reset();
}

void Audio::SetMusicVolume(float volume) {
  musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (AwaitDevice()) ApplyMusicVolume();
}

// Only called once the device is open.
void Audio::ApplyMusicVolume() const {
  Mixer()->VolumeMusic(MixVolume(musicVolume_ * listenerVolume_));
}

int Audio::VoicesPlaying() const {
  return AwaitDevice() ? Mixer()->Playing(-1) : 0;
}

int Audio::PitchedCopies(AudioClipId id) const {
  const Clip* clip = Get(id);
  return clip ? int(clip->copies.size()) : 0;
}

}  // namespace sky
