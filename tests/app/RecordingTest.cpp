// A run's recording: what is written reads back the same, a crash writes what was buffered, and
// a damaged file is refused naming its line.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Recording.h"

namespace sky::app {
namespace {

namespace fs = std::filesystem;

// SKY_TEST_TMP replaces /tmp when set. The folder is shared, so each test passes its own file
// name.
fs::path Scratch(const char* name) {
  const char* tmp = std::getenv("SKY_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "recording-test";
  fs::create_directories(folder);
  return folder / name;
}

RecordingHeader Header() {
  RecordingHeader h;
  h.build = BuildId();
  h.seed = 77;
  h.levels = 3;
  h.online = false;
  h.adFill = 0.25f;
  h.files["prefs.json"] = "{\"ints\": {\"Level\": 4}}\n";
  // The length is spelled out because the data starts with a zero byte, where a plain C string
  // would end: three escaped bytes and the seven of " binary" make 10.
  h.files["guns.data"] = std::string("\0\1\xff binary", 10);
  return h;
}

// Two frames of a run: a tap at a point no decimal prints exactly, and a slow frame.
void Play(RunRecording& r) {
  r.BeginFrame(1.0 / 60.0, {540, 960});
  r.OnTouchApplied({TouchPhase::Down, {270.1f, 795.3f}});
  r.BeginFrame(0.0371, {540, 960});
  // A touch takes the number of the frame begun last, so the Down belongs to frame 0 and this Up
  // to frame 1.
  r.OnTouchApplied({TouchPhase::Up, {270.1f, 795.3f}});
  r.OnKeyApplied(32);
}

void ExpectPlayed(const Replay& replay) {
  EXPECT_EQ(replay.header.seed, 77u);
  EXPECT_EQ(replay.header.levels, 3);
  EXPECT_FALSE(replay.header.online);
  EXPECT_EQ(replay.header.adFill, 0.25f);
  EXPECT_EQ(replay.header.files, Header().files) << "the starting files, byte for byte";
  // A fatal check, because reading touches[1] below needs two entries. It leaves only this
  // function, not the test that called it.
  ASSERT_EQ(replay.touches.size(), 2u);
  EXPECT_EQ(replay.touches[1].frame, 1);
  EXPECT_EQ(replay.touches[1].event.phase, TouchPhase::Up);
  EXPECT_EQ(replay.touches[1].event.position, glm::vec2(270.1f, 795.3f)) << "exactly";
  ASSERT_EQ(replay.keys.size(), 1u);
  EXPECT_EQ(replay.keys[0].key, 32);
  EXPECT_EQ(replay.steps.at(1), 0.0371);
  EXPECT_EQ(replay.steps.count(0), 0u) << "a 1/60 s frame is not written";
}

TEST(Recording, WrittenRunReadsBackTheSame) {
  const fs::path file = Scratch("run.skyrec");
  {
    RunRecording r(Header());
    Play(r);
    ASSERT_TRUE(r.WriteTo(file.string()));
  }
  std::string error;
  const std::optional<Replay> replay = Replay::Load(file.string(), error);
  ASSERT_TRUE(replay) << error;
  ExpectPlayed(*replay);
  EXPECT_EQ(replay->frames, 2);
}

TEST(Recording, ACrashWritesWhatWasBuffered) {
  const fs::path file = Scratch("crash.skyrec");
  // A file left by an earlier run would load just as well and hide a crash that wrote nothing.
  fs::remove(file);
  // The crash happens in a child process, so the test runner survives to inspect the file.
  const pid_t child = fork();
  if (child == 0) {
    RunRecording r(Header());
    r.WriteOnCrash(file.string());
    Play(r);
    raise(SIGSEGV);
    // Reached only if the signal did not end the child. Leaving at once keeps the child from
    // running the remaining tests, and the parent then fails on WIFSIGNALED.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the crash still ends the process";
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  std::string error;
  const std::optional<Replay> replay = Replay::Load(file.string(), error);
  ASSERT_TRUE(replay) << error;
  ExpectPlayed(*replay);
  EXPECT_EQ(replay->frames, 2) << "plays up to its last event";
}

TEST(Recording, DamagedFilesAreRefusedWithTheirLine) {
  // Lines are counted from 1 with the heading included, so a bad touch after the seed is reported
  // as ":3:".
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"not a recording\n", "is not a skytether recording"},
      {"skytether-recording 1\nseed 1\nt 4 x 0x1p+0 0x1p+0\nend 5\n", ":3: cannot read 't 4 x"},
      {"skytether-recording 1\nfile prefs.json 4g\nend 5\n", ":2: cannot read 'file prefs.json"},
      {"skytether-recording 1\nfile ../../etc/passwd 00\nend 1\n", ":2: cannot read"},
      {"skytether-recording 1\nseed 1\nt 4 d 0x1p+0 0x1p+0\n", "has no end line"},
  };
  const fs::path file = Scratch("bad.skyrec");
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load opens the file. Opening it also drops the previous case's text.
    std::ofstream(file) << c.text;
    std::string error;
    EXPECT_FALSE(Replay::Load(file.string(), error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sky::app
