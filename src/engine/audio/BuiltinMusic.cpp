#include "engine/audio/BuiltinMusic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/Synth.h"

namespace sky {
namespace {

using namespace synth;

constexpr int kBars = 4;
constexpr int kSixteenthsPerBar = 16;
constexpr int kSixteenthsPerEighth = 2;  // melody steps are eighths

using Scale = std::array<int, 7>;
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

enum class Lead { Pluck, Bell, Saw };

// One loop written as text, so a tune reads like a tracker pattern. Steps are characters:
// melody: 4 bars of eighths, '0'..'9' = steps of the scale up from the tonic, '-' holds, '.' rests;
// bass and drums: one bar of sixteenths repeated, 'x' hits (bass: the chord's root), 'o' the
// root an octave up, 'f' its fifth, '.' rests. An empty pattern is silent.
struct Score {
  float bpm = 100;
  int tonic = 60;  // MIDI note of the melody's tonic; pad an octave, bass two octaves below
  Scale scale = kMajor;
  std::array<int, kBars> chords{};  // scale step of each bar's triad root
  std::string_view melody;
  std::string_view bass;
  std::string_view kick;
  std::string_view snare;
  std::string_view hat;
  Lead lead = Lead::Pluck;
  float leadLevel = 0.5f;
  float padLevel = 0.12f;
  float bassLevel = 0.4f;
  float drumLevel = 0.5f;
  uint32_t seed = 1;
};

float Hz(int midi) {
  return 440.0f * std::exp2(float(midi - 69) / 12.0f);
}

// MIDI note of scale step `step` (any octave) above `tonic`.
int NoteOf(const Score& score, int tonic, int step) {
  return tonic + score.scale[size_t(step % 7)] + 12 * (step / 7);
}

// The loop's samples; every note is added modulo its length, so a tail ringing past the end
// sounds at the start and the loop has no seam.
class Loop {
 public:
  explicit Loop(float bpm)
      : sixteenth_(60.0 / bpm / 4.0 * kSampleRate),
        samples_(size_t(std::lround(sixteenth_ * kBars * kSixteenthsPerBar)), 0.0f) {}

  size_t StartOf(int sixteenth) const { return size_t(std::lround(sixteenth * sixteenth_)); }
  float Seconds(int sixteenths) const { return float(sixteenths * sixteenth_ / kSampleRate); }
  void Add(size_t at, float value) { samples_[at % samples_.size()] += value; }
  // Adds `voice(t)` for `seconds` from `at`.
  template <class Voice>
  void Play(size_t at, float seconds, Voice voice) {
    const size_t count = size_t(seconds * kSampleRate);
    for (size_t i = 0; i < count; ++i) Add(at + i, voice(TimeOf(i)));
  }
  Buffer& Samples() { return samples_; }

 private:
  double sixteenth_;  // samples per sixteenth note, kept fractional so bars do not drift
  Buffer samples_;
};

// Linear fade over the last `release` seconds of `seconds`.
float Tail(float t, float seconds, float release) {
  return std::clamp((seconds - t) / release, 0.0f, 1.0f);
}

// Karplus-Strong string: a burst of noise circulating in a delay line one period long.
void PlayPluck(Loop& loop, size_t at, float hz, float held, float level, Noise& noise) {
  const size_t period = std::max<size_t>(2, size_t(float(kSampleRate) / hz));
  std::vector<float> line(period);
  for (float& v : line) v = noise.White();
  const float seconds = held + 0.35f;
  const size_t count = size_t(seconds * kSampleRate);
  for (size_t i = 0; i < count; ++i) {
    const size_t k = i % period;
    const float out = line[k];
    line[k] = 0.497f * (out + line[(k + 1) % period]);
    loop.Add(at + i, level * out * Tail(TimeOf(i), seconds, 0.3f));
  }
}

// Two-operator FM bell: bright strike, glassy ring.
void PlayBell(Loop& loop, size_t at, float hz, float held, float level) {
  const float seconds = held + 0.9f;
  loop.Play(at, seconds, [&](float t) {
    const float index = 1.8f * std::exp(-t / 0.25f);
    const float mod = index * std::sin(2 * kPi * 3.5f * hz * t);
    return level * std::sin(2 * kPi * hz * t + mod) * AttackDecay(t, 0.002f, 0.55f) *
           Tail(t, seconds, 0.2f);
  });
}

// Filtered sawtooth with a slow vibrato: the boss theme's brass-like lead.
void PlaySawLead(Loop& loop, size_t at, float hz, float held, float level) {
  const float seconds = held + 0.08f;
  Saw saw;
  Biquad tone;
  tone.SetLowPass(2400, 0.8f);
  loop.Play(at, seconds, [&](float t) {
    const float vibrato = 1.0f + 0.004f * std::sin(2 * kPi * 5.5f * t) * std::min(1.0f, t * 4);
    return level * tone.Process(saw.Next(hz * vibrato)) * std::min(1.0f, t / 0.01f) *
           Tail(t, seconds, 0.08f);
  });
}

void PlayLead(const Score& score, Loop& loop, Noise& noise) {
  const std::string_view melody = score.melody;
  for (size_t step = 0; step < melody.size(); ++step) {
    const char c = melody[step];
    if (c < '0' || c > '9') continue;
    size_t length = 1;
    while (step + length < melody.size() && melody[step + length] == '-') ++length;
    const size_t at = loop.StartOf(int(step) * kSixteenthsPerEighth);
    const float held = loop.Seconds(int(length) * kSixteenthsPerEighth);
    const float hz = Hz(NoteOf(score, score.tonic, c - '0'));
    switch (score.lead) {
      case Lead::Pluck:
        PlayPluck(loop, at, hz, held, score.leadLevel, noise);
        break;
      case Lead::Bell:
        PlayBell(loop, at, hz, held, score.leadLevel);
        break;
      case Lead::Saw:
        PlaySawLead(loop, at, hz, held, score.leadLevel);
        break;
    }
  }
}

// A soft chord held through each bar: two detuned saws per note under a low-pass.
void PlayPad(const Score& score, Loop& loop) {
  const float seconds = loop.Seconds(kSixteenthsPerBar) + 0.5f;
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = score.chords[size_t(bar)];
    for (int third = 0; third < 3; ++third) {
      const float hz = Hz(NoteOf(score, score.tonic - 12, root + 2 * third));
      Saw low, high;
      Biquad tone;
      tone.SetLowPass(900, 0.7f);
      loop.Play(loop.StartOf(bar * kSixteenthsPerBar), seconds, [&](float t) {
        const float body = low.Next(hz * 0.997f) + high.Next(hz * 1.003f);
        const float swell = std::min(1.0f, t / 0.35f) * Tail(t, seconds, 0.5f);
        return score.padLevel * tone.Process(body) * swell;
      });
    }
  }
}

void PlayBass(const Score& score, Loop& loop) {
  const float seconds = loop.Seconds(2) + 0.05f;
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = score.chords[size_t(bar)];
    for (size_t step = 0; step < score.bass.size(); ++step) {
      const char c = score.bass[step];
      if (c == '.') continue;
      const int note = NoteOf(score, score.tonic - 24, root) + (c == 'o' ? 12 : c == 'f' ? 7 : 0);
      const float hz = Hz(note);
      Sine sine;
      Saw saw;
      OnePole warm;
      warm.SetLowPass(500);
      loop.Play(loop.StartOf(bar * kSixteenthsPerBar + int(step)), seconds, [&](float t) {
        const float tone = sine.Next(hz) + 0.35f * warm.Process(saw.Next(hz));
        return score.bassLevel * tone * AttackDecay(t, 0.004f, 0.22f, 0.05f) *
               Tail(t, seconds, 0.04f);
      });
    }
  }
}

void PlayKick(Loop& loop, size_t at, float level) {
  Sine body;
  loop.Play(at, 0.3f, [&](float t) {
    return level * body.Next(Glide(t, 140, 45, 0.07f)) * AttackDecay(t, 0.001f, 0.09f);
  });
}

void PlaySnare(Loop& loop, size_t at, float level, Noise& noise) {
  Biquad rattle;
  rattle.SetBandPass(2000, 0.8f);
  Sine shell;
  loop.Play(at, 0.22f, [&](float t) {
    const float hiss = 1.6f * rattle.Process(noise.White()) * AttackDecay(t, 0.001f, 0.06f);
    const float tone = 0.4f * shell.Next(190) * AttackDecay(t, 0.001f, 0.04f);
    return level * (hiss + tone);
  });
}

void PlayHat(Loop& loop, size_t at, float level, Noise& noise) {
  Biquad sizzle;
  sizzle.SetHighPass(7000, 0.7f);
  loop.Play(at, 0.08f, [&](float t) {
    return level * sizzle.Process(noise.White()) * AttackDecay(t, 0.0005f, 0.018f);
  });
}

void PlayDrums(const Score& score, Loop& loop, Noise& noise) {
  for (int bar = 0; bar < kBars; ++bar) {
    for (int step = 0; step < kSixteenthsPerBar; ++step) {
      const size_t at = loop.StartOf(bar * kSixteenthsPerBar + step);
      const auto hit = [&](std::string_view pattern) {
        return size_t(step) < pattern.size() && pattern[size_t(step)] == 'x';
      };
      if (hit(score.kick)) PlayKick(loop, at, score.drumLevel);
      if (hit(score.snare)) PlaySnare(loop, at, 0.5f * score.drumLevel, noise);
      if (hit(score.hat)) PlayHat(loop, at, 0.35f * score.drumLevel, noise);
    }
  }
}

PcmClip Render(const Score& score) {
  Loop loop(score.bpm);
  Noise noise(score.seed);
  PlayPad(score, loop);
  PlayBass(score, loop);
  PlayLead(score, loop, noise);
  PlayDrums(score, loop, noise);
  // No edge fades: the loop's end runs on into its start.
  return ToPcm(loop.Samples(), 0.7f, score.seed);
}

// Bright and bouncy: F major, plucked strings, I-V-vi-IV.
constexpr Score kMeadow = {.bpm = 104,
                           .tonic = 65,
                           .chords = {0, 4, 5, 3},
                           .melody = "0-2-4-2-4-1-4-6-5-7-9-7-3-5-7---",
                           .bass = "x.....x.f.......",
                           .kick = "x.......x.......",
                           .snare = "....x.......x...",
                           .hat = "..x...x...x...x.",
                           .seed = 3};

// Dusky and swaying: D harmonic minor, an oud-like pluck over a hand drum.
constexpr Score kDesert = {.bpm = 92,
                           .tonic = 62,
                           .scale = kHarmonicMinor,
                           .chords = {0, 3, 4, 0},
                           .melody = "4-3-2-1-3---2-3-4-6-7-6-4-2-0---",
                           .bass = "x.....x...x.f...",
                           .kick = "x.....x...x.....",
                           .snare = "........x.......",
                           .hat = "..x...x...x..xx.",
                           .leadLevel = 0.55f,
                           .seed = 5};

// Slow and calm: A minor, soft bells, almost no drums.
constexpr Score kNight = {.bpm = 80,
                          .tonic = 69,
                          .scale = kMinor,
                          .chords = {0, 5, 2, 6},
                          .melody = "4---2---7---5---9---7-4-6---3---",
                          .bass = "x.......f.......",
                          .kick = "x...............",
                          .hat = "....x.......x...",
                          .lead = Lead::Bell,
                          .leadLevel = 0.3f,
                          .padLevel = 0.14f,
                          .drumLevel = 0.3f,
                          .seed = 7};

// Light and sparkling: G major, celesta-like bells and sleigh-bell eighths.
constexpr Score kSnow = {.bpm = 96,
                         .tonic = 67,
                         .chords = {0, 5, 3, 4},
                         .melody = "4-2-0-2-5-4-2-4-3-5-7-5-6-4-1---",
                         .bass = "x...f...x...f...",
                         .kick = "x.......x.......",
                         .hat = "x.x.x.x.x.x.x.x.",
                         .lead = Lead::Bell,
                         .leadLevel = 0.3f,
                         .seed = 9};

// Driving and tense: E harmonic minor, a sawtooth lead over eighth-note bass and a full kit.
constexpr Score kBoss = {.bpm = 136,
                         .tonic = 64,
                         .scale = kHarmonicMinor,
                         .chords = {0, 0, 5, 4},
                         .melody = "0.0.3-2-0.0.4-3-5-4-2-4-4-6-7---",
                         .bass = "x.x.o.x.x.x.o.x.",
                         .kick = "x...x...x...x...",
                         .snare = "....x.......x...",
                         .hat = "x.x.x.x.x.x.x.x.",
                         .lead = Lead::Saw,
                         .leadLevel = 0.22f,
                         .padLevel = 0.1f,
                         .bassLevel = 0.35f,
                         .seed = 11};

template <const Score& score>
PcmClip Make() {
  return Render(score);
}

constexpr BuiltinTrack kTracks[] = {
    {"music_meadow", "meadow loop: bouncy plucked strings in F major", Make<kMeadow>},
    {"music_desert", "desert loop: swaying oud-like pluck in D harmonic minor", Make<kDesert>},
    {"music_night", "night loop: slow soft bells in A minor", Make<kNight>},
    {"music_snow", "snow loop: sparkling bells and sleigh bells in G major", Make<kSnow>},
    {"music_boss", "boss loop: driving sawtooth lead and full kit in E minor", Make<kBoss>},
};

}  // namespace

std::span<const BuiltinTrack> BuiltinMusic() {
  return kTracks;
}

const BuiltinTrack* FindBuiltinTrack(std::string_view name) {
  for (const BuiltinTrack& track : kTracks) {
    if (track.name == name) return &track;
  }
  return nullptr;
}

}  // namespace sky
