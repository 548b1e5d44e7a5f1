/*
 * Checks that integers and strings kept by key survive in prefs.json, and that a damaged, odd or
 * unwritable file never costs more than it must. A store reads its file when it is constructed, so
 * a test that looks at loading creates its LogCapture first. Changes stay in memory until Save,
 * Flush, EndFrame or the store's destruction writes them. Many tests therefore change one store
 * and then read the same folder through a second one, which proves what is on disk and not just in
 * memory. The last test covers the static Preferences, whose single store is shared by the whole
 * process.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(Preferences, RoundTripKeepsValuesAndTypes) {
  TempFolder tmp;
  {
    PreferencesStore store(tmp.Path());
    store.SetInt("Level", 12);
    store.SetInt("Min", INT_MIN);
    store.SetInt("Max", INT_MAX);
    store.SetInt("Zero", 0);
    store.SetString("Name", "Zoë \"the\" 🐈\nline two");
    store.SetString("Empty", "");
    // The same key is set as a number and then as text. The second set has to drop the number, or
    // the file would hold "Switch" under both types.
    store.SetInt("Switch", 5);
    store.SetString("Switch", "now text");
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore store(tmp.Path());
  // Each fallback differs from the stored value, so a lost key cannot pass as a kept one.
  EXPECT_EQ(store.GetInt("Level", 1), 12);
  EXPECT_EQ(store.GetInt("Min", 1), INT_MIN);
  EXPECT_EQ(store.GetInt("Max", 1), INT_MAX);
  EXPECT_EQ(store.GetInt("Zero", 1), 0);
  EXPECT_EQ(store.GetString("Name"), "Zoë \"the\" 🐈\nline two");
  EXPECT_TRUE(store.HasKey("Empty"));
  // A stored empty string is a value, not a missing key, so the fallback is not used.
  EXPECT_EQ(store.GetString("Empty", "fallback"), "");
  EXPECT_EQ(store.GetInt("Switch", -1), -1) << "a key holds one type: the last one set";
  EXPECT_EQ(store.GetString("Switch"), "now text");
  // Loading fills the store without counting as a change; otherwise the next Flush would rewrite
  // the file for nothing.
  EXPECT_FALSE(store.IsDirty());
}

TEST(Preferences, EachGetUsesItsOwnDefaultForMissingOrOtherTypedKeys) {
  PreferencesStore store;
  EXPECT_EQ(store.GetInt("Level", 1), 1);
  // The second default wins because a get neither stores nor remembers the one it was given.
  EXPECT_EQ(store.GetInt("Level", 7), 7);
  EXPECT_EQ(store.GetString("Name", "anon"), "anon");
  EXPECT_FALSE(store.HasKey("Level"));
  store.SetString("Coin", "350");
  store.SetInt("Title", 3);
  // Types are not converted: the text "350" is no integer, so the caller's 9 comes back.
  EXPECT_EQ(store.GetInt("Coin", 9), 9);
  EXPECT_EQ(store.GetString("Title", "none"), "none");
}

TEST(Preferences, DeletesPersist) {
  TempFolder tmp;
  {
    // No Save here or in the next block: the changes reach the file when the store goes out of
    // scope.
    PreferencesStore store(tmp.Path());
    store.SetInt("Keep", 1);
    store.SetInt("Drop", 2);
    store.SetString("DropText", "x");
    store.DeleteKey("Drop");
    store.DeleteKey("DropText");
    store.DeleteKey("NeverThere");
  }
  {
    PreferencesStore store(tmp.Path());
    EXPECT_TRUE(store.HasKey("Keep"));
    EXPECT_FALSE(store.HasKey("Drop"));
    EXPECT_FALSE(store.HasKey("DropText"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Keep"));
  }
  PreferencesStore store(tmp.Path());
  EXPECT_FALSE(store.HasKey("Keep"));
}

TEST(Preferences, FlushWritesOnceAfterAnyNumberOfSetsAndNotWhenClean) {
  TempFolder tmp;
  PreferencesStore store(tmp.Path());
  // true means that nothing is left unsaved, not that a file was written.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(tmp.Exists("prefs.json")) << "nothing changed, nothing to write";

  store.SetInt("Coin", 10);
  store.SetInt("Coin", 20);
  store.SetString("Name", "a");
  EXPECT_FALSE(tmp.Exists("prefs.json")) << "sets are batched until the end of the frame";
  EXPECT_TRUE(store.Flush());
  ASSERT_TRUE(tmp.Exists("prefs.json"));
  EXPECT_EQ(PreferencesStore(tmp.Path()).GetInt("Coin", 0), 20);

  // With the file removed behind the store's back, any write by the calls below would show up as a
  // new prefs.json.
  fs::remove(tmp.Path() / "prefs.json");
  EXPECT_TRUE(store.Flush());
  store.SetInt("Coin", 20);  // the value it already holds
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(tmp.Exists("prefs.json")) << "a clean store or an unchanged value must not write";

  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(tmp.Exists("prefs.json")) << "Save writes even when clean";
}

TEST(Preferences, FailedWriteIsReportedOnceThenRetriedOnTheNextChange) {
  TempFolder tmp;
  PreferencesStore store(tmp.Path());
  const fs::path blocker = tmp.Path() / ("prefs.json.tmp-" + std::to_string(getpid()));
  fs::create_directory(blocker);
  LogCapture log;
  // The failure count runs for the whole process, so only the difference from this starting point
  // belongs to this test.
  const int failuresBefore = DataFolder::WriteFailures();

  store.SetInt("Coin", 1);
  EXPECT_FALSE(store.Flush());
  // These calls return false because the change is still unsaved, but they do not try again. A
  // disk problem would otherwise cost a write attempt in each frame.
  for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1) << log.Text();
  EXPECT_TRUE(store.IsDirty());

  // Retried on the next change; the same failure again is counted, not logged again.
  store.SetInt("Coin", 2);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1) << log.Text();
  // Six flushes follow the first set and one follows the second, yet just two of them tried to
  // write: one attempt for each change.
  EXPECT_EQ(DataFolder::WriteFailures() - failuresBefore, 2);

  fs::remove(blocker);
  // Save needs no new change to try again, and it writes the latest value, 2.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(PreferencesStore(tmp.Path()).GetInt("Coin", 0), 2);
}

// A run of frames that each change the store costs one write per batch, and the change made in
// the last frame of the run is on disk once its batch ends (or at once when saved).
TEST(Preferences, EndFrameWritesOncePerBatchOfChangingFrames) {
  TempFolder tmp;
  PreferencesStore store(tmp.Path());
  // Opens a new store on each call, so it sees the file and not the memory of the store under
  // test. The fallback -1 is never stored here and would mean that the key is missing.
  const auto onDisk = [&] { return PreferencesStore(tmp.Path()).GetInt("Coin", -1); };
  store.SetInt("Coin", 0);
  EXPECT_TRUE(store.EndFrame());
  EXPECT_EQ(onDisk(), 0) << "the first change of a run is written at once";
  // The write above starts the batch. If kFramesPerWrite were 4, frames 1, 2 and 3 would stay in
  // memory and the next EndFrame would write, which is the one after this loop with 99.
  for (int frame = 1; frame < PreferencesStore::kFramesPerWrite; ++frame) {
    store.SetInt("Coin", frame);
    store.EndFrame();
    EXPECT_EQ(onDisk(), 0) << "frame " << frame << " is still in the batch";
  }
  store.SetInt("Coin", 99);
  store.EndFrame();
  EXPECT_EQ(onDisk(), 99) << "the batch is written with its last change";
  store.SetInt("Coin", 100);
  // Save does not wait for the batch to end: 100 is on disk without another EndFrame.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(onDisk(), 100);
}

// A prefs.json that is not a file of ours (a FIFO, a folder, a huge file) is never waited on
// or parsed: it is set aside and the store starts empty, and the next save puts a file there.
TEST(Preferences, SpecialOrHugeFileIsSetAsideAndReplaced) {
  const struct {
    const char* label;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"huge",
       [](const fs::path& p) {
         // The content is valid JSON with Level 7, and the padding alone is as long as the read
         // limit. A store that parsed it anyway would answer 7 instead of the fallback 1 below.
         std::ofstream(p) << R"({"ints": {"Level": 7}, "strings": {"Pad": ")"
                          << std::string(DataFolder::kDefaultMaxBytes, 'x') << "\"}}";
       }},
  };
  for (const auto& c : cases) {
    TempFolder tmp;
    c.make(tmp.Path() / "prefs.json");
    LogCapture log;
    PreferencesStore store(tmp.Path());
    EXPECT_EQ(store.GetInt("Level", 1), 1) << c.label;
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json is unusable"), 1) << c.label << log.Text();
    store.SetInt("Level", 2);
    EXPECT_TRUE(store.Save()) << c.label;
    EXPECT_EQ(PreferencesStore(tmp.Path()).GetInt("Level", 1), 2) << c.label;
  }
}

struct DamagedCase {
  const char* label;
  // A std::string with its own length, because the garbage case contains NUL bytes.
  std::string bytes;
};

TEST(Preferences, DamagedFileIsReportedMovedAsideAndReplacedByDefaults) {
  const std::string valid = R"({"ints": {"Level": 7, "Coin": 300}, "strings": {"Name": "x"}})";
  // The rows fall into three groups: bytes that are no JSON, valid JSON of the wrong shape, and
  // nearly good files. Both cuts and the trailing garbage are made from the valid text. In the
  // UTF-8 row, c3 announces a second byte that 28 cannot be. The 200000 open brackets would
  // exhaust the stack of a parser that recurses without a limit.
  const DamagedCase cases[] = {
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
      {"truncated JSON", valid.substr(0, valid.size() / 2)},
      {"missing closing brace", valid.substr(0, valid.size() - 1)},
      {"empty file", ""},
      {"only whitespace", " \n\t "},
      {"top level is an array", "[1, 2, 3]"},
      {"top level is a number", "42"},
      {"top level is null", "null"},
      {"ints is not an object", R"({"ints": [7, 300]})"},
      {"strings is text", R"({"strings": "Name"})"},
      {"trailing garbage", valid + "}}"},
      {"invalid UTF-8 inside a key", "{\"ints\": {\"Le\xc3\x28vel\": 1}}"},
      {"nested far too deep", std::string(200000, '[')},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder tmp;
    tmp.Write("prefs.json", c.bytes);
    LogCapture log;
    PreferencesStore store(tmp.Path());

    EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1) << log.Text();
    // Loading is all or nothing. With trailing garbage a complete object comes first, yet its
    // Level 7 must not be used.
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_FALSE(tmp.Exists("prefs.json"));
    const std::vector<std::string> kept = tmp.Files("prefs.json.damaged-");
    // The lines below index kept[0], so the test stops here unless there is exactly one copy.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(tmp.Read(kept[0]), c.bytes) << "the damaged copy is kept byte for byte";
    EXPECT_EQ(log.Count(LogLevel::Warning, kept[0]), 1) << "says where it went\n" << log.Text();

    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(tmp.Path()).GetInt("Level", 1), 2) << "a fresh file replaces it";
  }
}

TEST(Preferences, BadEntriesInAGoodFileAreSkippedWithAWarningEach) {
  TempFolder tmp;
  // Nine entries are bad: six in "ints", then "Count" and the text "Level" in "strings", and the
  // unknown section "floats". Big and Neg are whole numbers but lie outside the range of a 32-bit
  // int.
  tmp.Write("prefs.json", R"({
    "ints": {"Level": 4, "Coin": "lots", "Big": 3000000000, "Neg": -3000000000,
             "Frac": 1.5, "Flag": true, "List": [1], "Sound": 0},
    "strings": {"Name": "Ann", "Count": 3, "Level": "dup"},
    "floats": {"Volume": 0.5}
  })");
  LogCapture log;
  PreferencesStore store(tmp.Path());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Warning, "prefs.json"), 9) << log.Text();
  // Lists eight of the nine. "Level" is left out because its integer entry is good, so HasKey is
  // true for it.
  for (const char* bad : {"Coin", "Big", "Neg", "Frac", "Flag", "List", "Count", "floats"}) {
    EXPECT_EQ(log.Count(LogLevel::Warning, Str("\"", bad, "\"")), 1) << bad << "\n" << log.Text();
    EXPECT_FALSE(store.HasKey(bad)) << bad;
  }
  // The integer read from "ints" stays; the text "dup" under the same key is the one skipped.
  EXPECT_EQ(store.GetInt("Level", 1), 4);
  EXPECT_EQ(store.GetInt("Sound", 1), 0);
  EXPECT_EQ(store.GetString("Name"), "Ann");
  EXPECT_TRUE(tmp.Files("prefs.json.damaged-").empty()) << "a good file is not moved aside";
}

TEST(Preferences, TextThatIsNotUtf8IsSavedInsteadOfThrowing) {
  TempFolder tmp;
  {
    PreferencesStore store(tmp.Path());
    // The bytes ff and fe cannot occur in UTF-8, so a strict JSON writer would refuse the whole
    // document and Level would be lost with it.
    store.SetString("Raw", "ok\xff\xfe");
    store.SetInt("Level", 3);
    LogCapture log;
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  }
  PreferencesStore store(tmp.Path());
  EXPECT_EQ(store.GetInt("Level", 1), 3);
  // Only the readable start is promised; the test leaves open what the two bad bytes turn into.
  EXPECT_EQ(store.GetString("Raw").rfind("ok", 0), 0u);
}

TEST(Preferences, LeftoversOfAKilledWriterDoNotDisturbTheNextStart) {
  TempFolder tmp;
  {
    PreferencesStore store(tmp.Path());
    store.SetInt("Level", 5);
  }
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  // Looks like a writer killed halfway: cut-off JSON under the temporary name of a process that
  // has been reaped.
  tmp.Write("prefs.json.tmp-" + std::to_string(dead), "{\"ints\": {\"Lev");

  LogCapture log;
  PreferencesStore store(tmp.Path());
  EXPECT_EQ(store.GetInt("Level", 1), 5);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  // Opening the store has removed the leftover, and prefs.json is still the only file.
  EXPECT_EQ(tmp.Files(), std::vector<std::string>{"prefs.json"});
}

TEST(Preferences, StaticStoreIsInMemoryUntilOpenedAndFlushesOnClose) {
  TempFolder tmp;
  // An earlier test may have left the shared store open or filled, so start from a fresh one in
  // memory.
  Preferences::Close();
  Preferences::SetInt("Level", 9);
  EXPECT_EQ(Preferences::GetInt("Level", 1), 9);
  // A store without a folder has nowhere to write, and that counts as success even with a change
  // pending.
  EXPECT_TRUE(Preferences::Flush());
  EXPECT_TRUE(Preferences::Current().FilePath().empty());

  {
    PreferencesStore seed(tmp.Path());
    seed.SetInt("Level", 4);
  }
  Preferences::Open(tmp.Path());
  EXPECT_EQ(Preferences::GetInt("Level", 1), 4) << "Open reads the folder's file, not memory";
  Preferences::SetString("Name", "Bo");
  Preferences::DeleteKey("Level");
  // No Flush comes before this, so Close itself has to write both the new name and the deletion.
  Preferences::Close();

  EXPECT_FALSE(Preferences::HasKey("Name")) << "after Close the store is fresh and in memory";
  PreferencesStore reread(tmp.Path());
  EXPECT_EQ(reread.GetString("Name"), "Bo");
  EXPECT_FALSE(reread.HasKey("Level"));
}

}  // namespace
}  // namespace sky
