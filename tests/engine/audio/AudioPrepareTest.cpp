// The sound device opened on a worker ahead of the Audio object (the window app's start-up): the
// Audio takes the opening over, a mismatched one gives way to the Audio's own device, and a
// failed one is reported once, as a device that failed on the spot is. A held opening waits for
// its release or the first use, and is given up when the Audio goes first.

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
    bool held;           // let go by the first use, not by ReleaseDevice
  } cases[] = {{"same settings", 1024, false},
               {"other buffer size", 512, false},
               {"same settings, held", 1024, true},
               {"other buffer size, held", 512, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSetup prepared = OnDriver("dummy");
    prepared.bufferFrames = c.preparedBuffer;
    Audio::PrepareDevice(prepared, c.held);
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

TEST(AudioPreparedDevice, HeldOpeningIsGivenUpWhenNeverNeeded) {
  Audio::PrepareDevice(OnDriver("no-such-driver"), /*held=*/true);
  LogCapture log;
  { Audio audio(OnDriver("no-such-driver")); }
  // A probe would have found no driver and said so; given up, the sound system was not touched.
  EXPECT_EQ(log.Count(LogLevel::Info, "sound is off"), 0) << log.Text();
  Audio::ReleaseDevice();  // nothing held any more: harmless
}

TEST(AudioPreparedDevice, ReleasedOpeningProbesAtOnce) {
  Audio::PrepareDevice(OnDriver("no-such-driver"), /*held=*/true);
  Audio::ReleaseDevice();
  LogCapture log;
  Audio audio(OnDriver("no-such-driver"));
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_EQ(log.Count(LogLevel::Info, "sound is off"), 1) << log.Text();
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
