// Costs that decide when audio work may happen: synthesising a missing clip at start-up,
// decoding a clip file, and making a pitched copy on the first play at a new pitch.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/audio/BuiltinSounds.h"
#include "engine/audio/Wav.h"

namespace {

void BM_SynthesiseClip(benchmark::State& state) {
  const sky::BuiltinSound& sound = sky::BuiltinSounds()[size_t(state.range(0))];
  state.SetLabel(std::string(sound.name));
  for (auto _ : state) benchmark::DoNotOptimize(sound.make());
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_DecodeWav(benchmark::State& state) {
  const std::vector<uint8_t> bytes = sky::EncodeWav(sky::FindBuiltinSound("male_scream")->make());
  for (auto _ : state) {
    sky::PcmClip clip;
    std::string error;
    benchmark::DoNotOptimize(sky::DecodeWav(bytes, clip, error));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeWav);

// Each iteration plays at a pitch not yet cached (the cache holds one copy, so every play
// resamples): the worst case of a first coin tick at a new pitch.
void BM_PlayAtNewPitch(benchmark::State& state) {
  sky::AudioSetup setup;
  setup.driver = "dummy";
  setup.writeMissingSounds = false;
  setup.soundsFolder = (std::filesystem::temp_directory_path() / "sky-bench-sounds").string();
  setup.pitchCopiesPerClip = 1;
  sky::Audio audio(setup);
  if (!audio.DeviceOpen()) {
    state.SkipWithError("no dummy audio driver");
    return;
  }
  const sky::AudioClipId coin = audio.Load("coin");
  float pitch = 1.1f;
  for (auto _ : state) {
    audio.PlayOneShot(coin, 1.0f, pitch);
    pitch = pitch > 1.5f ? 1.1f : pitch * 1.0293f;  // half a semitone up each time
  }
}
BENCHMARK(BM_PlayAtNewPitch)->Unit(benchmark::kMicrosecond);

void BM_PlayCachedPitch(benchmark::State& state) {
  sky::AudioSetup setup;
  setup.driver = "dummy";
  setup.writeMissingSounds = false;
  setup.soundsFolder = (std::filesystem::temp_directory_path() / "sky-bench-sounds").string();
  sky::Audio audio(setup);
  if (!audio.DeviceOpen()) {
    state.SkipWithError("no dummy audio driver");
    return;
  }
  const sky::AudioClipId coin = audio.Load("coin");
  for (auto _ : state) audio.PlayOneShot(coin, 1.0f, 1.26f);
}
BENCHMARK(BM_PlayCachedPitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
