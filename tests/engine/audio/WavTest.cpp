/*
 * Checks the WAV encoder and decoder. Build assembles files byte by byte from the small Put
 * helpers, so the decoder is also tested on input that EncodeWav did not produce, including
 * damaged headers. The round trip then ties encoder and decoder together.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/Wav.h"

namespace sky {
namespace {

// Low byte first, as WAVE stores its numbers. Put32 builds on this with the low half first, so
// 0x12345678 becomes 78 56 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Reads exactly four characters, so a shorter name needs padding, as the trailing space in "fmt "
// does.
void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// A hand-built file: RIFF header, an optional odd-sized extra chunk, fmt, data.
std::vector<uint8_t> Build(uint16_t encoding, int channels, int bits, std::vector<uint8_t> data,
                           bool oddChunkFirst = false, int declaredDataBytes = -1) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // The RIFF size stays 0 even in files that must decode, so the decoder may not depend on it.
  Put32(b, 0);
  PutTag(b, "WAVE");
  if (oddChunkFirst) {
    PutTag(b, "LIST");
    // The size leaves out the pad byte. A reader that advanced by 3 alone would land on the pad
    // and miss the "fmt " tag after it.
    Put32(b, 3);
    for (uint8_t c : {'a', 'b', 'c', '\0'}) b.push_back(c);  // 3 bytes plus the pad byte
  }
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, encoding);
  Put16(b, uint32_t(channels));
  Put32(b, 22050);
  // Bytes per second, then bytes per frame: stereo 8-bit gives 22050 * 2 * 8 / 8 = 44100 and 2.
  Put32(b, uint32_t(22050 * channels * bits / 8));
  Put16(b, uint32_t(channels * bits / 8));
  Put16(b, uint32_t(bits));
  PutTag(b, "data");
  // A negative argument means the true size; any other value is written as it is, so a test can
  // announce more data than follows.
  Put32(b, declaredDataBytes >= 0 ? uint32_t(declaredDataBytes) : uint32_t(data.size()));
  for (uint8_t v : data) b.push_back(v);
  return b;
}

TEST(Wav, EncodeDecodeRoundTripKeepsEverySample) {
  PcmClip clip;
  clip.sampleRate = 48000;
  clip.channels = 2;
  clip.samples = {0, -1, 32767, -32768, 1234, -4321};
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  // A 44-byte header plus six samples of two bytes each.
  EXPECT_EQ(bytes.size(), 44u + 12u);
  PcmClip out;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes, out, error)) << error;
  EXPECT_EQ(out.sampleRate, 48000);
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.samples, clip.samples);
  EXPECT_EQ(out.Frames(), 3);

  // The second argument replaces the rate in the header; the clip itself still says 48000.
  ASSERT_TRUE(DecodeWav(EncodeWav(clip, 96000), out, error));
  EXPECT_EQ(out.sampleRate, 96000);
}

TEST(Wav, DecodesEightBitAndSkipsPaddedForeignChunks) {
  PcmClip out;
  std::string error;
  ASSERT_TRUE(DecodeWav(Build(1, 2, 8, {128, 0, 255, 128}, true), out, error)) << error;
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.sampleRate, 22050);
  // 8-bit samples are unsigned around 128 and scale by 256: 0 gives -128 * 256 = -32768 and 255
  // gives 127 * 256 = 32512.
  EXPECT_EQ(out.samples, (std::vector<int16_t>{0, -32768, 32512, 0}));
}

TEST(Wav, RejectsDamagedFilesWithAReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<uint8_t> notRiff = Build(1, 1, 16, {0, 0});
  std::memcpy(notRiff.data(), "RIFX", 4);
  std::vector<uint8_t> noData = Build(1, 1, 16, {});
  // With no samples the file ends in the data chunk's tag and size, so cutting 8 bytes removes
  // that chunk entirely.
  noData.resize(noData.size() - 8);
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"wrong magic", notRiff, "not a RIFF/WAVE"},
      {"float samples", Build(3, 1, 32, {0, 0, 0, 0}), "not PCM"},
      {"24-bit", Build(1, 1, 24, {0, 0, 0}), "24-bit"},
      {"six channels", Build(1, 6, 16, {}), "6 channels"},
      {"truncated data", Build(1, 1, 16, {1, 2, 3, 4}, false, 4000), "only 4 follow"},
      {"no data chunk", noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcmClip out;
    // A marker value that shows whether a failed decode wrote to the output.
    out.samples = {7};
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes, out, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out.samples, std::vector<int16_t>{7});  // untouched on failure
  }
}

}  // namespace
}  // namespace sky
