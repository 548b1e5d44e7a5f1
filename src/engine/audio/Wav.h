#pragma once
// 16-bit PCM clips and the RIFF/WAVE container they are stored in. Sound effects are short
// (under two seconds), so whole clips live in memory and are encoded or decoded in one go.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sky {

// Interleaved signed 16-bit samples.
struct PcmClip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;

  int Frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
  float Seconds() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0.0f; }
};

// The bytes of a canonical 44-byte-header PCM WAV file. O(samples). A `declaredRate` other than 0
// replaces the clip's rate in the header (a pitched copy: the same samples played faster).
std::vector<uint8_t> EncodeWav(const PcmClip& clip, int declaredRate = 0);

// Parses a PCM WAV (8 or 16 bit, 1 or 2 channels, plain or extensible header; other chunks are
// skipped). On failure returns false and puts what is wrong into `error`; `out` is untouched.
bool DecodeWav(std::span<const uint8_t> bytes, PcmClip& out, std::string& error);

// Writes through a temporary file renamed over the target, so a crash never leaves half a clip.
// On failure returns false with the reason in `error`.
bool WriteWavFile(const std::string& path, const PcmClip& clip, std::string& error);

// Reads and decodes a file; `error` names what is wrong (not the path: callers add it).
bool ReadWavFile(const std::string& path, PcmClip& out, std::string& error);

}  // namespace sky
