#pragma once
// Building blocks for the game's procedurally made sound effects: oscillators, noise, filters,
// envelopes and a formant voice. Everything works on mono float buffers at one sample rate and
// is deterministic for a given seed, so regenerated clips are byte-identical.

#include <cstdint>
#include <vector>

#include "engine/audio/Wav.h"

namespace sky::synth {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;

// Mono float samples, nominally in [-1, 1].
using Buffer = std::vector<float>;

// Silence of `seconds` length.
Buffer Silence(float seconds);

// Seconds of the sample at `index`.
inline float TimeOf(size_t index) {
  return float(index) / float(kSampleRate);
}

// xorshift white noise; the seed fixes the sequence.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // Uniform in [-1, 1].
  float White();
  // Uniform in [0, 1).
  float Unit();

 private:
  uint32_t state_;
};

// Second-order IIR section (RBJ cookbook). Cheap to retune every few samples for sweeps.
class Biquad {
 public:
  void SetLowPass(float hz, float q);
  void SetHighPass(float hz, float q);
  // Unity gain at the centre frequency.
  void SetBandPass(float hz, float q);
  float Process(float x);
  void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

 private:
  void Set(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole smoother/low-pass; `hz` is the -3 dB corner.
class OnePole {
 public:
  void SetLowPass(float hz);
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1, y_ = 0;
};

// Band-limited sawtooth (PolyBLEP), phase-continuous under a changing frequency.
class Saw {
 public:
  float Next(float hz);

 private:
  float phase_ = 0;
};

// Phase-continuous sine.
class Sine {
 public:
  float Next(float hz);

 private:
  float phase_ = 0;
};

// Linear attack, hold, then exponential decay with time constant `decay`: the shape of
// percussive hits and plucks.
float AttackDecay(float t, float attack, float decay, float hold = 0);

// 0 at both ends, 1 at `peak` (0..1 of `length`), raised-cosine sides: swells like a whoosh.
float Swell(float t, float length, float peak);

// Exponential glide from `from` to `to` over `seconds`, then holds `to`.
float Glide(float t, float from, float to, float seconds);

// Formant frequencies, bandwidths and gains of one vowel.
struct Vowel {
  float freq[4];
  float width[4];
  float gain[4];
};

Vowel Mix(const Vowel& a, const Vowel& b, float k);

// Vowels of an adult male voice; scale frequencies by ~1.17 for a female one.
namespace vowels {
extern const Vowel kA;   // "father"
extern const Vowel kAe;  // "cat"
extern const Vowel kO;   // "law"
extern const Vowel kU;   // "boot"
extern const Vowel kI;   // "see"
}  // namespace vowels

Vowel Scaled(const Vowel& v, float freqScale, float widthScale = 1);

// Parallel bank of four band-pass resonators shaping a glottal source into a vowel. Retunes every
// 32 samples, so vowels can glide without zipper noise or much cost.
class FormantFilter {
 public:
  float Process(float x, const Vowel& vowel);

 private:
  Biquad bands_[4];
  int untilRetune_ = 0;
};

// Per-sample controls of the voice model.
struct VoiceFrame {
  float pitch = 120;    // fundamental, Hz
  float loudness = 1;   // 0..1
  float breath = 0.1f;  // aspiration noise share, 0..1
  float rough = 0;      // period-doubling and jitter for strained voices, 0..1
  Vowel vowel = vowels::kA;
};

// A source-filter voice: band-limited glottal pulses with jitter, shimmer and aspiration, through a
// formant bank. Good enough for shouts, groans and screams; not for words.
class Voice {
 public:
  explicit Voice(uint32_t seed);
  float Next(const VoiceFrame& frame);

 private:
  Noise noise_;
  float tiltRough_ = -1;
  Saw saw_;
  Sine sub_;
  OnePole tilt_;
  OnePole jitter_;
  FormantFilter formants_;
  FormantFilter breathFormants_;
};

// Fades both ends over `seconds` so clips never start or stop with a click.
void FadeEdges(Buffer& buffer, float seconds);

// Scales to the given peak (linear, e.g. 0.89 for -1 dBFS) and quantises with TPDF dither.
PcmClip ToPcm(const Buffer& buffer, float peak, uint32_t ditherSeed = 1);

// Peak absolute value and RMS of a clip, linear full scale 1. Used to check clips are not silent.
struct Level {
  float peak = 0;
  float rms = 0;
};
Level Measure(const PcmClip& clip);

}  // namespace sky::synth
