/*
 * Generates and shapes mono sound sample by sample. Oscillators, noise and filters keep their
 * phase or history between calls, so each instance serves one continuous signal and must be fed in
 * time order. Envelope functions are stateless and depend only on the time passed in. Voice chains
 * a sawtooth, roughness modulation, a tilt filter and formant banks, and ToPcm finally turns a
 * float buffer into 16-bit samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace sky::synth {
namespace {

// 0.45 * 44100 = 19845 Hz, just under half the sample rate, beyond which the filter formulas stop
// making sense.
constexpr float kNyquistGuard = 0.45f * float(kSampleRate);

float ClampHz(float hz) {
  return std::clamp(hz, 10.0f, kNyquistGuard);
}

// Removes the step discontinuity of a naive sawtooth around its wrap (PolyBLEP residual).
float PolyBlep(float t, float dt) {
  // `t` is the phase and `dt` the phase step per sample. Right at the wrap (t = 0) this gives -1,
  // so Saw outputs 2 * 0 - 1 + 1 = 0, the middle of the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

Buffer Silence(float seconds) {
  return Buffer(size_t(std::max(0.0f, seconds) * float(kSampleRate)), 0.0f);
}

float Noise::White() {
  return Unit() * 2.0f - 1.0f;
}

float Noise::Unit() {
  // Zero would map to itself for ever, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
  // 1.
  return float(state_ >> 8) * (1.0f / 16777216.0f);
}

void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
  // Dividing by a0 here spares Process a division per sample. The stored history is left alone, so
  // a filter can be retuned in mid-sound.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::SetLowPass(float hz, float q) {
  const float w = 2.0f * kPi * ClampHz(hz) / float(kSampleRate);
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(float hz, float q) {
  const float w = 2.0f * kPi * ClampHz(hz) / float(kSampleRate);
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(float hz, float q) {
  const float w = 2.0f * kPi * ClampHz(hz) / float(kSampleRate);
  const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void OnePole::SetLowPass(float hz) {
  // The share of the gap to the input closed on each sample: 400 Hz gives about 0.055.
  a_ = 1.0f - std::exp(-2.0f * kPi * ClampHz(hz) / float(kSampleRate));
}

float Saw::Next(float hz) {
  const float dt = ClampHz(hz) / float(kSampleRate);
  // The clamp keeps dt at 0.45 or less, so the two corrected zones around the wrap can't overlap
  // and one subtraction is enough to wrap the phase.
  const float value = 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt);
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return value;
}

float Sine::Next(float hz) {
  const float value = std::sin(2.0f * kPi * phase_);
  phase_ += hz / float(kSampleRate);
  // The frequency isn't clamped here, so one step may span several cycles; floor removes them all.
  if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
  return value;
}

float AttackDecay(float t, float attack, float decay, float hold) {
  // Zero before the start lets a caller delay a hit by passing t - offset, as Coin does for its
  // second note.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1;
  return std::exp(-(t - attack - hold) / decay);
}

float Swell(float t, float length, float peak) {
  const float x = t / length;
  if (x <= 0 || x >= 1) return 0;
  if (x < peak) return 0.5f - 0.5f * std::cos(kPi * x / peak);
  return 0.5f + 0.5f * std::cos(kPi * (x - peak) / (1.0f - peak));
}

float Glide(float t, float from, float to, float seconds) {
  if (t <= 0) return from;
  // Returning here first also keeps a zero `seconds` out of the division below. The glide is by
  // ratio, so `from` and `to` must be non-zero with the same sign: 640 to 960 is at about 784
  // halfway, not 800.
  if (t >= seconds) return to;
  return from * std::pow(to / from, t / seconds);
}

// `k` is not clamped; values outside 0..1 extrapolate past the two vowels.
Vowel Mix(const Vowel& a, const Vowel& b, float k) {
  Vowel v;
  for (int i = 0; i < 4; ++i) {
    v.freq[i] = a.freq[i] + (b.freq[i] - a.freq[i]) * k;
    v.width[i] = a.width[i] + (b.width[i] - a.width[i]) * k;
    v.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * k;
  }
  return v;
}

Vowel Scaled(const Vowel& v, float freqScale, float widthScale) {
  Vowel s = v;
  for (int i = 0; i < 4; ++i) {
    s.freq[i] *= freqScale;
    s.width[i] *= widthScale;
  }
  return s;
}

namespace vowels {
// Adult male averages (Peterson and Barney); the gains fall with the formant number the way a
// real vocal tract's do.
const Vowel kA = {{730, 1090, 2440, 3400}, {90, 110, 160, 250}, {1.0f, 0.70f, 0.30f, 0.15f}};
const Vowel kAe = {{660, 1720, 2410, 3400}, {80, 100, 150, 250}, {1.0f, 0.65f, 0.35f, 0.15f}};
const Vowel kO = {{570, 840, 2410, 3300}, {80, 90, 150, 250}, {1.0f, 0.60f, 0.20f, 0.10f}};
const Vowel kU = {{300, 870, 2240, 3300}, {60, 90, 150, 250}, {1.0f, 0.40f, 0.12f, 0.08f}};
const Vowel kI = {{270, 2290, 3010, 3700}, {60, 100, 150, 250}, {1.0f, 0.45f, 0.35f, 0.20f}};
}  // namespace vowels

float FormantFilter::Process(float x, const Vowel& vowel) {
  // The counter starts at 0, so the very first sample tunes the bands. Between retunes new
  // frequencies and widths wait, while the gains below take effect at once.
  if (untilRetune_-- <= 0) {
    untilRetune_ = 32;
    for (int i = 0; i < 4; ++i) {
      // Q is centre over bandwidth, e.g. 730 / 90 = 8.1 for the first formant of kA.
      bands_[i].SetBandPass(vowel.freq[i], vowel.freq[i] / std::max(vowel.width[i], 1.0f));
    }
  }
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += vowel.gain[i] * bands_[i].Process(x);
  return sum;
}

Voice::Voice(uint32_t seed) : noise_(seed) {
  jitter_.SetLowPass(25.0f);
}

float Voice::Next(const VoiceFrame& frame) {
  // Nothing advances on an unpitched frame: phases, noise and filter history resume where they
  // stopped.
  if (frame.pitch <= 0) return 0;
  // Slow random drift of pitch and amplitude (jitter and shimmer): what keeps a synthetic voice
  // from sounding like a buzzer. Strained voices wobble more.
  const float drift = jitter_.Process(noise_.White()) * 30.0f;
  // The 25 Hz low-pass leaves only about 4% of the noise's RMS level, hence the factor of 30 on
  // drift. At rough = 0.5 the pitch moves by 1.9% per unit of drift.
  const float pitch = frame.pitch * (1.0f + (0.004f + 0.03f * frame.rough) * drift);
  float source = -saw_.Next(pitch);
  // Period doubling: a sub-octave amplitude wobble turns a shout into a rasp.
  source *= 1.0f + 0.7f * frame.rough * sub_.Next(pitch * 0.5f);
  source *= 1.0f + 0.15f * frame.rough * drift;
  // Recomputes the filter only when roughness has moved noticeably; tiltRough_ starts at -1 so
  // that the first frame sets it.
  if (std::fabs(frame.rough - tiltRough_) > 0.01f) {
    tiltRough_ = frame.rough;
    tilt_.SetLowPass(3500.0f + 3000.0f * frame.rough);
  }
  source = tilt_.Process(source);
  const float voiced = formants_.Process(source * (1.0f - frame.breath), frame.vowel);
  // Breath noise needs its own bank because each Process call advances the filter history by one
  // sample.
  const float aspirated =
      breathFormants_.Process(noise_.White() * frame.breath * 0.6f, frame.vowel);
  return frame.loudness * (voiced + aspirated);
}

void FadeEdges(Buffer& buffer, float seconds) {
  // Capping at half the buffer keeps the two fades from overlapping in very short clips. With
  // 0.003 s, n is 132, and the first and last samples become exactly 0.
  const size_t n = std::min(buffer.size() / 2, size_t(seconds * float(kSampleRate)));
  for (size_t i = 0; i < n; ++i) {
    const float k = float(i) / float(n);
    buffer[i] *= k;
    buffer[buffer.size() - 1 - i] *= k;
  }
}

PcmClip ToPcm(const Buffer& buffer, float peak, uint32_t ditherSeed) {
  float loudest = 0;
  for (float s : buffer) loudest = std::max(loudest, std::fabs(s));
  // An all-zero buffer gets scale 0 instead of a division by zero; only dither of at most one step
  // remains.
  const float scale = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
  Noise dither(ditherSeed);
  PcmClip clip;
  clip.sampleRate = kSampleRate;
  clip.channels = 1;
  clip.samples.resize(buffer.size());
  for (size_t i = 0; i < buffer.size(); ++i) {
    const float tpdf = dither.Unit() - dither.Unit();
    const float value = std::round(buffer[i] * scale + tpdf);
    // Dither can push a sample past the 16-bit range when `peak` is close to 1, so clamp before
    // the cast.
    clip.samples[i] = int16_t(std::clamp(value, -32768.0f, 32767.0f));
  }
  return clip;
}

Level Measure(const PcmClip& clip) {
  Level level;
  double sum = 0;
  for (int16_t s : clip.samples) {
    const float v = float(s) / 32768.0f;
    level.peak = std::max(level.peak, std::fabs(v));
    sum += double(v) * v;
  }
  if (!clip.samples.empty()) level.rms = float(std::sqrt(sum / double(clip.samples.size())));
  return level;
}

}  // namespace sky::synth
