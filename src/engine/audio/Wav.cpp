/*
 * Converts between PcmClip and WAV bytes, and moves those bytes to and from disk. Encoding writes
 * a fixed 44-byte header followed by 16-bit samples. Decoding walks the chunks, needs the format
 * before the data, and widens 8-bit input to 16 bits. Failures come back as false with a reason in
 * `error`, and the decoder changes its output clip only on success.
 */
#include "engine/audio/Wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace sky {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Writes little-endian fields into a buffer sized up front (one allocation per clip).
class ByteWriter {
 public:
  // `size` must cover everything written later, since the writers do not check bounds.
  explicit ByteWriter(size_t size) : bytes_(size) {}
  void U16(uint32_t v) {
    bytes_[at_++] = uint8_t(v & 0xFF);
    bytes_[at_++] = uint8_t((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) bytes_[at_++] = uint8_t(tag[i]);
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

// Assembles the value byte by byte, so it needs no alignment and ignores the host's byte order:
// 0x44, 0xAC gives 0xAC44 = 44100.
uint16_t Get16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
  return uint32_t(Get16(p)) | (uint32_t(Get16(p + 2)) << 16);
}
bool IsTag(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

struct Format {
  uint16_t encoding = 0;
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

// The caller must have checked that `size` bytes really follow `body`. The byte rate and block
// align at offsets 8 to 13 are not read.
bool ReadFormat(const uint8_t* body, uint32_t size, Format& format, std::string& error) {
  if (size < 16) {
    error = Str("the fmt chunk is ", size, " bytes, 16 needed");
    return false;
  }
  format.encoding = Get16(body);
  format.channels = Get16(body + 2);
  format.sampleRate = int(Get32(body + 4));
  format.bits = Get16(body + 14);
  // The extensible header carries the real encoding in the first two bytes of its GUID.
  if (format.encoding == kFormatExtensible && size >= 26) format.encoding = Get16(body + 24);
  // An extensible header too short to hold the GUID keeps its 0xFFFE encoding and is rejected
  // here.
  if (format.encoding != kFormatPcm) {
    error = Str("encoding ", format.encoding, " is not PCM");
    return false;
  }
  if (format.bits != 8 && format.bits != 16) {
    error = Str(format.bits, "-bit samples are not supported (8 or 16)");
    return false;
  }
  if (format.channels < 1 || format.channels > 2) {
    error = Str(format.channels, " channels are not supported (1 or 2)");
    return false;
  }
  // A stored rate above the int range turns negative in the cast, so the lower bound catches it
  // too.
  if (format.sampleRate < 1000 || format.sampleRate > 384000) {
    error = Str("sample rate ", format.sampleRate, " Hz is out of range");
    return false;
  }
  return true;
}

void ConvertSamples(const uint8_t* data, uint32_t size, const Format& format, PcmClip& clip) {
  const int bytesPerFrame = format.channels * format.bits / 8;
  // Drops a partial last frame: 10 bytes of 16-bit stereo make 2 frames, 4 samples. ReadFormat has
  // already ruled out a zero divisor.
  const size_t frames = size / size_t(bytesPerFrame);
  clip.sampleRate = format.sampleRate;
  clip.channels = format.channels;
  clip.samples.resize(frames * size_t(format.channels));
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    if (format.bits == 16) {
      clip.samples[i] = int16_t(Get16(data + 2 * i));
    } else {
      // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      clip.samples[i] = int16_t((int(data[i]) - 128) << 8);
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodeWav(const PcmClip& clip, int declaredRate) {
  // A positive `declaredRate` changes only the header. The samples are not resampled, so the clip
  // plays faster or slower.
  const uint32_t rate = uint32_t(declaredRate > 0 ? declaredRate : clip.sampleRate);
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  const uint32_t blockAlign = uint32_t(clip.channels * 2);
  ByteWriter out(44 + size_t(dataBytes));
  out.Tag("RIFF");
  // Counts the bytes after this field: the 44-byte header less 8, plus the data. A clip of 22050
  // samples has 44100 data bytes, so this is 44136.
  out.U32(36 + dataBytes);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.U32(16);
  out.U16(kFormatPcm);
  out.U16(uint32_t(clip.channels));
  out.U32(rate);
  out.U32(rate * blockAlign);
  out.U16(blockAlign);
  out.U16(16);
  out.Tag("data");
  out.U32(dataBytes);
  for (int16_t s : clip.samples) out.U16(uint16_t(s));
  return out.Take();
}

bool DecodeWav(std::span<const uint8_t> bytes, PcmClip& out, std::string& error) {
  if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  // Chunks start after "RIFF", its size and "WAVE". That size is not consulted; the real byte
  // count sets the limits.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = Get32(chunk + 4);
    // Can't wrap below zero, because the loop condition guarantees the 8 header bytes.
    const size_t available = bytes.size() - at - 8;
    if (IsTag(chunk, "fmt ")) {
      if (size > available) {
        error = "the fmt chunk is cut short";
        return false;
      }
      if (!ReadFormat(chunk + 8, size, format, error)) return false;
      haveFormat = true;
    } else if (IsTag(chunk, "data")) {
      if (!haveFormat) {
        error = "the data chunk comes before any fmt chunk";
        return false;
      }
      if (size > available) {
        error = Str("the data chunk declares ", size, " bytes but only ", available, " follow");
        return false;
      }
      PcmClip clip;
      ConvertSamples(chunk + 8, size, format, clip);
      out = std::move(clip);
      return true;
    }
    // Other chunks are skipped: one of size 5 advances by 8 + 5 + 1 = 14.
    at += 8 + size_t(size) + (size & 1);  // chunks are padded to an even length
  }
  error = haveFormat ? "no data chunk" : "no fmt chunk";
  return false;
}

bool WriteWavFile(const std::string& path, const PcmClip& clip, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::error_code ec;
  const std::filesystem::path target(path);
  // An error here is not checked, as a missing folder makes the fopen below fail and report it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Writing beside the target and renaming at the end means a failed write leaves an existing file
  // as it was.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fwrite may only have filled the stdio buffer, so a full disk can first show up at the flush.
  const bool flushed = std::fflush(file) == 0;
  std::fclose(file);
  if (!written || !flushed) {
    error = "the disk refused the write";
    std::remove(temporary.c_str());
    return false;
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    error = ec.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool ReadWavFile(const std::string& path, PcmClip& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  // Reads the whole file into memory; an empty one then fails in DecodeWav as not RIFF/WAVE.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return DecodeWav(bytes, out, error);
}

}  // namespace sky
