#include "engine/audio/BuiltinSounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

using namespace synth;

constexpr float kEdgeFade = 0.003f;

PcmClip Finish(Buffer buffer, float peak, uint32_t seed) {
  FadeEdges(buffer, kEdgeFade);
  return ToPcm(buffer, peak, seed);
}

// A narrow bump of height 1 centred on `at`.
float Bump(float t, float at, float width) {
  const float x = (t - at) / width;
  return std::exp(-x * x);
}

// Runs a voice over `seconds`, with `frameAt(t)` giving the controls at each instant.
template <class FrameAt>
Buffer Sing(float seconds, uint32_t seed, FrameAt frameAt) {
  Buffer out = Silence(seconds);
  Voice voice(seed);
  for (size_t i = 0; i < out.size(); ++i) out[i] = voice.Next(frameAt(TimeOf(i)));
  return out;
}

// Linear fade over the last `release` seconds of a clip `seconds` long.
float Release(float t, float seconds, float release) {
  return std::clamp((seconds - t) / release, 0.0f, 1.0f);
}

// A sticky rope leaving the gun: an airy "thwip" falling in pitch over a taut-line twang.
PcmClip RopeShot() {
  constexpr float kLength = 0.34f;
  Buffer out = Silence(kLength);
  Noise noise(11);
  Biquad air, twangTone;
  Sine zip, thump;
  Saw twang;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    if (i % 16 == 0) {
      air.SetBandPass(Glide(t, 5200, 650, 0.2f), 2.2f);
      twangTone.SetLowPass(Glide(t, 3200, 500, 0.25f), 0.9f);
    }
    const float hiss = 3.0f * air.Process(noise.White()) * AttackDecay(t, 0.002f, 0.07f);
    const float whip = 0.45f * zip.Next(Glide(t, 1900, 240, 0.13f)) * AttackDecay(t, 0.001f, 0.05f);
    const float body = 0.5f * thump.Next(Glide(t, 170, 70, 0.08f)) * AttackDecay(t, 0.001f, 0.03f);
    const float wobble = 1.0f + 0.02f * std::sin(2 * kPi * 9 * t);
    const float line =
        0.22f * twangTone.Process(twang.Next(196 * wobble)) * AttackDecay(t, 0.01f, 0.09f);
    out[i] = hiss + whip + body + line;
  }
  return Finish(std::move(out), 0.89f, 1);
}

// The rope band closing: a short bright latch "click-clack" with a woody resonance.
PcmClip WrapClick() {
  constexpr float kLength = 0.13f;
  Buffer out = Silence(kLength);
  Noise noise(23);
  Biquad snap, wood, ping, knock;
  snap.SetHighPass(2500, 0.7f);
  wood.SetBandPass(1450, 16);
  ping.SetBandPass(2900, 35);
  knock.SetBandPass(4300, 30);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const float strike =
        AttackDecay(t, 0.0004f, 0.0015f) + 0.55f * AttackDecay(t - 0.032f, 0.0004f, 0.0012f);
    const float exciter = noise.White() * strike;
    out[i] = 0.35f * snap.Process(exciter) + 6.0f * wood.Process(exciter) +
             9.0f * ping.Process(exciter) + 4.0f * knock.Process(exciter);
  }
  return Finish(std::move(out), 0.89f, 2);
}

// A man hit hard: a short gasp, a glottal catch, then a groan that sinks and closes to "uh".
PcmClip MaleDeath() {
  constexpr float kLength = 1.1f;
  Buffer out = Sing(kLength, 31, [](float t) {
    VoiceFrame f;
    const float u = std::clamp((t - 0.12f) / 0.98f, 0.0f, 1.0f);
    f.pitch = t < 0.12f ? Glide(t, 205, 160, 0.12f) : 160.0f * std::pow(0.5f, u);
    f.pitch *= 1.0f + 0.02f * u * std::sin(2 * kPi * 7 * t);
    f.vowel = t < 0.12f  ? Mix(vowels::kAe, vowels::kA, t / 0.12f)
              : u < 0.6f ? Mix(vowels::kA, vowels::kO, u / 0.6f)
                         : Mix(vowels::kO, vowels::kU, (u - 0.6f) / 0.4f);
    f.loudness = (t < 0.12f ? 1.0f : std::exp(-(t - 0.12f) * 1.8f)) *
                 (1.0f - 0.75f * Bump(t, 0.135f, 0.018f)) * AttackDecay(t, 0.012f, 100) *
                 Release(t, kLength, 0.18f);
    f.breath = 0.12f + 0.45f * u;
    f.rough = 0.3f + 0.55f * u;
    return f;
  });
  return Finish(std::move(out), 0.89f, 3);
}

// A woman hit hard: a sharp "ah" that breaks and fades into a breathy falling sigh.
PcmClip FemaleDeath() {
  constexpr float kLength = 1.0f;
  const Vowel a = Scaled(vowels::kA, 1.17f), o = Scaled(vowels::kO, 1.17f);
  const Vowel ae = Scaled(vowels::kAe, 1.17f);
  Buffer out = Sing(kLength, 37, [&](float t) {
    VoiceFrame f;
    const float u = std::clamp((t - 0.1f) / 0.9f, 0.0f, 1.0f);
    f.pitch = t < 0.1f ? Glide(t, 430, 340, 0.1f) : 340.0f * std::pow(0.55f, u);
    f.pitch *= 1.0f + 0.025f * u * std::sin(2 * kPi * 6.5f * t);
    f.vowel = t < 0.1f ? Mix(ae, a, t / 0.1f) : Mix(a, o, std::min(1.0f, u * 1.4f));
    f.loudness = (t < 0.1f ? 1.0f : std::exp(-(t - 0.1f) * 2.0f)) *
                 (1.0f - 0.7f * Bump(t, 0.115f, 0.015f)) * AttackDecay(t, 0.01f, 100) *
                 Release(t, kLength, 0.2f);
    f.breath = 0.22f + 0.45f * u;
    f.rough = 0.15f + 0.3f * u;
    return f;
  });
  return Finish(std::move(out), 0.89f, 4);
}

// A man thrown through the air: a strained, rising "AAAH" with vibrato that cracks at the end.
PcmClip MaleScream() {
  constexpr float kLength = 1.2f;
  const Vowel open = Scaled(vowels::kA, 1.05f, 1.3f), bright = Scaled(vowels::kAe, 1.05f, 1.3f);
  Buffer out = Sing(kLength, 41, [&](float t) {
    VoiceFrame f;
    const float sustain = Glide(t, 230, 345, 0.18f);
    const float fall = t > 0.9f ? Glide(t - 0.9f, 1.0f, 0.75f, 0.3f) : 1.0f;
    const float vibrato = 1.0f + 0.025f * std::min(1.0f, t / 0.3f) * std::sin(2 * kPi * 5.5f * t);
    f.pitch = sustain * fall * vibrato;
    f.vowel = Mix(bright, open, std::min(1.0f, t / 0.25f));
    f.loudness = AttackDecay(t, 0.05f, 100) * Release(t, kLength, 0.28f);
    f.breath = 0.18f;
    f.rough = 0.45f + 0.25f * Bump(t, 1.0f, 0.12f);
    return f;
  });
  return Finish(std::move(out), 0.89f, 5);
}

// A woman thrown through the air: a piercing "eee-aah" high up, with vibrato, falling at the end.
PcmClip FemaleScream() {
  constexpr float kLength = 1.1f;
  const Vowel ee = Scaled(vowels::kI, 1.2f, 1.4f), ah = Scaled(vowels::kA, 1.2f, 1.4f);
  Buffer out = Sing(kLength, 43, [&](float t) {
    VoiceFrame f;
    const float fall = t > 0.8f ? Glide(t - 0.8f, 1.0f, 0.78f, 0.3f) : 1.0f;
    const float vibrato = 1.0f + 0.02f * std::min(1.0f, t / 0.25f) * std::sin(2 * kPi * 6 * t);
    f.pitch = Glide(t, 640, 960, 0.15f) * fall * vibrato;
    f.vowel = Mix(ee, ah, std::clamp((t - 0.1f) / 0.35f, 0.0f, 1.0f));
    f.loudness = AttackDecay(t, 0.04f, 100) * Release(t, kLength, 0.3f);
    f.breath = 0.16f;
    f.rough = 0.3f;
    return f;
  });
  return Finish(std::move(out), 0.89f, 6);
}

// A coin: the classic two-note chime, B5 then a ringing E6 with a little metallic shimmer.
PcmClip Coin() {
  constexpr float kLength = 0.55f, kSecond = 0.075f;
  Buffer out = Silence(kLength);
  Sine a1, a2, a3, b1, b2, b3;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const float first =
        AttackDecay(t, 0.002f, 0.06f) * std::clamp((kSecond - t) / 0.006f, 0.0f, 1.0f);
    const float second = AttackDecay(t - kSecond, 0.002f, 0.17f);
    const float shimmer = 1.0f + 0.06f * std::sin(2 * kPi * 13 * t);
    const float lo = a1.Next(987.77f) + 0.35f * a2.Next(2 * 987.77f) + 0.12f * a3.Next(3 * 987.77f);
    const float hi =
        b1.Next(1318.5f) + 0.35f * b2.Next(2 * 1318.5f) + 0.1f * b3.Next(3.01f * 1318.5f);
    out[i] = first * lo + second * hi * shimmer;
  }
  return Finish(std::move(out), 0.75f, 7);
}

// A UI button: a soft, short "pop" that drops in pitch, with a tiny tick on top.
PcmClip ButtonTap() {
  constexpr float kLength = 0.09f;
  Buffer out = Silence(kLength);
  Noise noise(53);
  Biquad tick;
  tick.SetHighPass(3000, 0.7f);
  Sine tone, overtone;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const float f = Glide(t, 950, 520, 0.03f);
    const float pop = (tone.Next(f) + 0.2f * overtone.Next(2 * f)) * AttackDecay(t, 0.001f, 0.018f);
    out[i] = pop + 0.25f * tick.Process(noise.White()) * AttackDecay(t, 0.0003f, 0.0015f);
  }
  return Finish(std::move(out), 0.8f, 8);
}

// Something flung past the camera: band-passed noise that swells and sweeps up then down.
PcmClip Whoosh() {
  constexpr float kLength = 0.6f, kPeak = 0.42f;
  Buffer out = Silence(kLength);
  Noise noise(61);
  Biquad body, air;
  OnePole rumble;
  rumble.SetLowPass(400);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const float swell = Swell(t, kLength, kPeak);
    if (i % 16 == 0) {
      const float centre = 320 + 1500 * swell;
      body.SetBandPass(centre, 1.4f);
      air.SetBandPass(centre * 2.3f, 3.0f);
    }
    const float n = noise.White();
    out[i] = std::pow(swell, 1.5f) *
             (body.Process(n) + 0.35f * air.Process(n) + 0.5f * rumble.Process(n));
  }
  return Finish(std::move(out), 0.8f, 9);
}

// One notch of the band winding on: a tiny dry wooden tick, short enough to sound every frame.
PcmClip WrapTick() {
  constexpr float kLength = 0.035f;
  Buffer out = Silence(kLength);
  Noise noise(67);
  Biquad wood, edge;
  wood.SetBandPass(1900, 12);
  edge.SetHighPass(4000, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const float exciter = noise.White() * AttackDecay(t, 0.0003f, 0.0012f);
    out[i] = 7.0f * wood.Process(exciter) + 0.3f * edge.Process(exciter);
  }
  return Finish(std::move(out), 0.7f, 10);
}

// A body vanishing in a cloud below the island: a soft low "poof" of air with a muffled thump.
PcmClip DeathPuff() {
  constexpr float kLength = 0.45f;
  Buffer out = Silence(kLength);
  Noise noise(71);
  Biquad air;
  Sine thump;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    if (i % 16 == 0) air.SetBandPass(Glide(t, 1400, 300, 0.25f), 1.1f);
    const float breath = air.Process(noise.White()) * AttackDecay(t, 0.012f, 0.11f);
    const float body = 0.6f * thump.Next(Glide(t, 120, 55, 0.12f)) * AttackDecay(t, 0.004f, 0.06f);
    out[i] = 2.2f * breath + body;
  }
  return Finish(std::move(out), 0.8f, 11);
}

constexpr BuiltinSound kSounds[] = {
    {"rope_shot", "rope fired from the gun: airy thwip over a taut twang", RopeShot},
    {"wrap_click", "rope band closes: bright latch click-clack", WrapClick},
    {"male_death", "man's gasp and sinking groan", MaleDeath},
    {"female_death", "woman's sharp cry and breathy sigh", FemaleDeath},
    {"male_scream", "man's strained rising scream", MaleScream},
    {"female_scream", "woman's high eee-aah scream", FemaleScream},
    {"coin", "two-note coin chime", Coin},
    {"button_tap", "soft UI pop", ButtonTap},
    {"whoosh", "swelling swept-noise whoosh", Whoosh},
    {"wrap_tick", "band winding on: tiny dry wooden tick", WrapTick},
    {"death_puff", "body gone in a cloud: soft low poof", DeathPuff},
};

}  // namespace

std::span<const BuiltinSound> BuiltinSounds() {
  return kSounds;
}

const BuiltinSound* FindBuiltinSound(std::string_view name) {
  for (const BuiltinSound& sound : kSounds) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

std::string SoundFilePath(std::string_view folder, std::string_view name) {
  return Str(folder, "/", name, ".wav");
}

SoundWriteReport WriteBuiltinSounds(std::string_view folder, bool overwrite) {
  SoundWriteReport report;
  for (const BuiltinSound& sound : kSounds) {
    const std::string path = SoundFilePath(folder, sound.name);
    std::error_code ec;
    if (!overwrite && std::filesystem::exists(path, ec)) {
      ++report.kept;
      continue;
    }
    std::string error;
    if (WriteWavFile(path, sound.make(), error)) {
      ++report.written;
    } else {
      ++report.failed;
      report.errors.push_back(Str(path, ": ", error));
    }
  }
  return report;
}

}  // namespace sky
