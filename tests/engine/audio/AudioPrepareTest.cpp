// The sound device opened on a worker ahead of the Audio object (the window app's start-up): the
// Audio takes the opening over, a mismatched one gives way to the Audio's own device, and a
// failed one is reported once, as a device that failed on the spot is.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

AudioSetup OnDriver(const char* driver) {
  AudioSetup setup;
  setup.soundsFolder = test::MakeTempFolder().string();
  setup.writeMissingSounds = false;
  setup.driver = driver;
  return setup;
}

TEST(AudioPreparedDevice, IsTakenOverOrReplacedAndPlays) {
  struct Case {
    const char* name;
    int preparedBuffer;  // the Audio asks for 1024
  } cases[] = {{"same settings", 1024}, {"other buffer size", 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSetup prepared = OnDriver("dummy");
    prepared.bufferFrames = c.preparedBuffer;
    Audio::PrepareDevice(prepared);
    LogCapture log;
    Audio audio(OnDriver("dummy"));
    if (!audio.DeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const AudioClipId coin = audio.Load("coin");
    ASSERT_TRUE(coin);
    audio.PlayOneShot(coin);
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "sound is off"), 0) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  }
}

TEST(AudioPreparedDevice, FailureIsOneInfoLineAtFirstUse) {
  Audio::PrepareDevice(OnDriver("no-such-driver"));
  LogCapture log;
  Audio audio(OnDriver("no-such-driver"));
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_FALSE(audio.DeviceOpen());  // settled once
  const AudioClipId coin = audio.Load("coin");
  EXPECT_TRUE(coin);  // clips still load without a device
  audio.PlayOneShot(coin);
  EXPECT_EQ(audio.VoicesPlaying(), 0);
  EXPECT_EQ(log.Count(LogLevel::Info, "sound is off"), 1) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST(AudioPreparedDevice, HeadlessSetupPreparesNothing) {
  AudioSetup headless = OnDriver("dummy");
  headless.openDevice = false;
  Audio::PrepareDevice(headless);
  LogCapture log;
  Audio audio(headless);
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_EQ(log.Count(LogLevel::Info, "not opened"), 1) << log.Text();
}

}  // namespace
}  // namespace sky
