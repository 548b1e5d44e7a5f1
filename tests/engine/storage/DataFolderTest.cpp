/*
 * Exercises DataFolder against real files, child processes and signals inside a temporary folder
 * made for each test. Most tests lay out a state on disk, call one operation, then check three
 * things together: the returned value, the bytes left behind and the log lines caught by a
 * LogCapture. The log counts are exact, so a problem that is reported twice fails just as one that
 * is not reported. The data folder override and the environment are shared by the whole process,
 * so the tests that change them put them back before they end.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Sets or clears an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The name pointer is kept, not copied, so it must outlive this object; the callers pass
  // literals. The old value is copied into a string before the variable changes, because setenv
  // and unsetenv may invalidate what getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // nullopt removes the variable while "" sets it to an empty value. The Resolve test needs both
    // states.
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // Without a value when the variable was unset at the start, so the destructor removes it again
  // instead of leaving it set to "".
  std::optional<std::string> old_;
};

// A pid that belonged to a process which has already exited and been reaped.
pid_t DeadPid() {
  const pid_t pid = fork();
  // _exit skips the exit handlers and stdio buffers copied from the test runner, which would
  // otherwise run or be flushed a second time in the child.
  if (pid == 0) _exit(0);
  // Until it is reaped, an exited child remains as a zombie whose pid still counts as existing.
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(DataFolder, CreatesMissingNestedFolderAndNamesFilesInIt) {
  TempFolder tmp;
  // Joining "" adds a trailing separator. std::filesystem treats "a/b/" and "a/b" as different
  // paths, so the Path() check below also shows that the separator is dropped.
  const fs::path nested = tmp.Path() / "a" / "b" / "";
  DataFolder folder(nested);
  EXPECT_TRUE(fs::is_directory(tmp.Path() / "a" / "b"));
  EXPECT_EQ(folder.Path(), tmp.Path() / "a" / "b");
  EXPECT_EQ(folder.FilePath("guns.data"), tmp.Path() / "a" / "b" / "guns.data");
}

TEST(DataFolder, ReadFileReturnsBytesAndTellsMissingFromUnreadable) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  LogCapture log;

  EXPECT_EQ(folder.ReadFile("absent.json"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a missing file is not an error";

  // The explicit length of 5 keeps the bytes after the NUL; built from the bare literal, the
  // string would end after "a".
  const std::string binary("a\0b\xff\n", 5);
  tmp.Write("blob", binary);
  EXPECT_EQ(folder.ReadFile("blob"), binary);

  // A folder under the file's name exists but has no bytes to read. The result is nullopt as for a
  // missing file, so the logged error is what tells the two apart.
  fs::create_directory(tmp.Path() / "taken.json");
  EXPECT_EQ(folder.ReadFile("taken.json"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error, "taken.json"), 1) << log.Text();
}

// What must never be waited on or read whole: each is reported by name and gives no bytes.
TEST(DataFolder, ReadFileRefusesSpecialAndOversizedFilesWithoutWaiting) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  ASSERT_EQ(mkfifo(folder.FilePath("fifo").c_str(), 0644), 0);  // no writer: a plain read blocks
  fs::create_directory(folder.FilePath("folder"));
  fs::create_symlink("/dev/zero", folder.FilePath("device"));  // endless bytes
  tmp.Write("big", std::string(2048, 'x'));
  const struct {
    const char* name;
    size_t cap;
    DataFolder::ReadProblem expected;
    const char* says;
  } cases[] = {
      {"fifo", DataFolder::kDefaultMaxBytes, DataFolder::ReadProblem::NotRegular, "a FIFO"},
      {"folder", DataFolder::kDefaultMaxBytes, DataFolder::ReadProblem::NotRegular, "a folder"},
      {"device", DataFolder::kDefaultMaxBytes, DataFolder::ReadProblem::NotRegular, "a device"},
      {"big", 1024, DataFolder::ReadProblem::TooLarge, "2048 bytes, over the 1024"},
  };
  for (const auto& c : cases) {
    // A new capture for each case starts the counts at zero, so an error from an earlier case
    // cannot satisfy this one.
    LogCapture log;
    DataFolder::ReadProblem problem = DataFolder::ReadProblem::None;
    EXPECT_EQ(folder.ReadFile(c.name, c.cap, &problem), std::nullopt) << c.name;
    EXPECT_EQ(problem, c.expected) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error, c.says), 1) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error, folder.FilePath(c.name).string()), 1) << log.Text();
  }
  // The limit is inclusive: 2048 bytes pass a cap of 2048, while the same file was refused above
  // with a cap of 1024.
  EXPECT_EQ(folder.ReadFile("big", 2048), std::string(2048, 'x')) << "the cap itself is taken";
}

// One game per folder: the lock is held by a live process only. Another process is refused
// with a line naming the folder; once the holder dies (even by SIGKILL) the folder is free.
TEST(DataFolder, LockIsRefusedWhileAnotherProcessHoldsItAndFreedWhenItDies) {
  TempFolder tmp;
  const DataFolder folder(tmp.Path());
  // The child sends one byte after its lock attempt. The parent's read blocks until then, so the
  // order is certain without sleeping.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    std::string ignored;
    const bool locked = folder.LockForThisProcess(&ignored);
    const char byte = locked ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    // Keeps the holder alive, and with it the lock, until the parent kills it. The child must not
    // return from here, or it would go on running the test suite as a second copy.
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  std::string error;
  EXPECT_FALSE(folder.LockForThisProcess(&error));
  EXPECT_NE(
      error.find("another copy of the game is using the data folder " + folder.Path().string()),
      std::string::npos)
      << error;

  kill(holder, SIGKILL);
  // SIGKILL gives the holder no chance to clean up, and kill does not wait for its end. Reaping it
  // first makes sure that it is gone before the lock is tried again.
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(folder.LockForThisProcess(&error)) << "a killed game must not lock the folder out";
  EXPECT_TRUE(folder.LockForThisProcess(&error)) << "this process holds it already";
  close(ready[0]);
  close(ready[1]);
}

TEST(DataFolder, CheckWritableSaysWhyNothingCanBeSaved) {
  TempFolder tmp;
  EXPECT_EQ(DataFolder(tmp.Path()).CheckWritable(), "");
  EXPECT_TRUE(fs::is_empty(tmp.Path())) << "the probe leaves nothing behind";
  tmp.Write("plain-file", "x");
  LogCapture log;
  const DataFolder onAFile(tmp.Path() / "plain-file");
  EXPECT_NE(onAFile.CheckWritable().find("plain-file is not a folder"), std::string::npos);
}

TEST(DataFolder, WriteFileAtomicReplacesContentAndLeavesNoTemporaryFile) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  ASSERT_TRUE(folder.WriteFileAtomic("state", "first"));
  ASSERT_TRUE(folder.WriteFileAtomic("state", "second, longer than the first"));
  EXPECT_EQ(tmp.Read("state"), "second, longer than the first");
  ASSERT_TRUE(folder.WriteFileAtomic("state", "3"));
  EXPECT_EQ(tmp.Read("state"), "3") << "a shorter write must not keep the old tail";
  EXPECT_EQ(tmp.Files(), std::vector<std::string>{"state"});
}

TEST(DataFolder, FailedWriteNamesFileAndReasonAndKeepsOldContent) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  ASSERT_TRUE(folder.WriteFileAtomic("prefs.json", "old"));
  // A folder where the temporary file must go makes the write fail, even for root.
  fs::create_directory(tmp.Path() / ("prefs.json.tmp-" + std::to_string(getpid())));
  LogCapture log;
  EXPECT_FALSE(folder.WriteFileAtomic("prefs.json", "new"));
  EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Error, "Is a directory"), 1) << log.Text();
  EXPECT_EQ(tmp.Read("prefs.json"), "old");
}

TEST(DataFolder, AFolderSyncFailingAfterTheRenameIsAWarningNotAFailedWrite) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  // Arms a single failure and so must come before the write. When the folder sync runs the rename
  // has already put "new" in place, and reporting a failed write would be untrue.
  DataFolder::FailNextFolderSyncForTests(EIO);
  LogCapture log;
  EXPECT_TRUE(folder.WriteFileAtomic("prefs.json", "new"));
  EXPECT_EQ(tmp.Read("prefs.json"), "new");
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Warning, "could not sync its folder"), 1) << log.Text();
}

TEST(DataFolder, RejectsNamesThatLeaveTheFolder) {
  TempFolder tmp;
  // The folder sits one level below the temporary one, so "../escape" would land where the last
  // check can see it.
  DataFolder folder(tmp.Path() / "inner");
  for (const char* name : {"", ".", "..", "../escape", "sub/file"}) {
    LogCapture log;
    EXPECT_FALSE(folder.WriteFileAtomic(name, "x")) << name;
    EXPECT_EQ(folder.ReadFile(name), std::nullopt) << name;
    EXPECT_EQ(folder.MoveAside(name), std::nullopt) << name;
    // Three calls, each refused with its own error line, make 3 for each name.
    EXPECT_EQ(log.Count(LogLevel::Error, "invalid file name"), 3) << name << "\n" << log.Text();
  }
  EXPECT_FALSE(tmp.Exists("escape"));
}

TEST(DataFolder, MoveAsideKeepsEveryDamagedCopyAndSaysWhere) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  LogCapture log;
  tmp.Write("prefs.json", "bad one");
  const std::optional<fs::path> first = folder.MoveAside("prefs.json");
  tmp.Write("prefs.json", "bad two");
  const std::optional<fs::path> second = folder.MoveAside("prefs.json");
  // Both results are dereferenced below, so the test has to stop here if either move failed.
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second) << "two moves within one second must not overwrite each other";
  EXPECT_EQ(first->filename().string().rfind("prefs.json.damaged-", 0), 0u) << *first;
  EXPECT_EQ(tmp.Read(first->filename().string()), "bad one");
  EXPECT_EQ(tmp.Read(second->filename().string()), "bad two");
  EXPECT_FALSE(tmp.Exists("prefs.json"));
  // Matching the path between " as " and " for" counts only the line for the first move, even if
  // the second name were the first one with a suffix.
  EXPECT_EQ(log.Count(LogLevel::Warning, Str(" as ", first->string(), " for")), 1) << log.Text();

  // Nothing is left to move, which is an error here, whereas ReadFile treats a missing file as
  // normal.
  EXPECT_EQ(folder.MoveAside("prefs.json"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error, "prefs.json"), 1) << log.Text();
}

TEST(DataFolder, RemoveStaleTempsDeletesOnlyLeftoversOfDeadWritersForThatName) {
  TempFolder tmp;
  DataFolder folder(tmp.Path());
  const std::string dead = std::to_string(DeadPid());
  const std::string own = std::to_string(getpid());
  tmp.Write("prefs.json.tmp-" + dead, "partial");
  tmp.Write("prefs.json.tmp-" + own, "ours");
  // Pid 1 runs as long as the system does, so it serves as a live writer other than this process.
  tmp.Write("prefs.json.tmp-1", "a live process");
  tmp.Write("prefs.json.tmp-12ab", "not a pid");
  tmp.Write("guns.data.tmp-" + dead, "another file's");

  EXPECT_EQ(folder.RemoveStaleTemps("prefs.json"), 1);
  EXPECT_FALSE(tmp.Exists("prefs.json.tmp-" + dead));
  // Five files were written and one goes. "12ab" must not be read as pid 12, and the leftover of
  // guns.data stays although its writer is dead.
  EXPECT_EQ(tmp.Files().size(), 4u);
}

struct ResolveCase {
  const char* label;
  const char* override;            // nullptr: no --data-dir
  std::optional<std::string> env;  // nullopt: variable unset
  const char* expected;            // relative to the temporary folder
};

TEST(DataFolder, ResolvePrefersOverrideThenEnvironmentThenPlatformFolder) {
  const ResolveCase cases[] = {
      {"override beats env", "flag", "env", "flag"},
      {"override alone", "flag", std::nullopt, "flag"},
      {"env without override", nullptr, "env", "env"},
      {"empty env is unset", nullptr, "", "xdg/Skytether/Skytether"},
      {"platform folder last", nullptr, std::nullopt, "xdg/Skytether/Skytether"},
  };
  TempFolder tmp;
  // SDL's per-user folder on Linux lives under $XDG_DATA_HOME; pointing it here keeps the test
  // out of the real home folder.
  ScopedEnv xdg("XDG_DATA_HOME", (tmp.Path() / "xdg").string());
  for (const ResolveCase& c : cases) {
    // Only a non-empty value is placed under the temporary folder. Joining "" would give the
    // temporary folder itself, and the "empty env is unset" row would then test a set variable.
    ScopedEnv env("SKYTETHER_DATA_DIR",
                  c.env && !c.env->empty() ? std::optional((tmp.Path() / *c.env).string()) : c.env);
    // An empty path means no override, so rows without a flag also clear what the row before them
    // set.
    DataFolder::SetOverride(c.override ? tmp.Path() / c.override : fs::path());
    EXPECT_EQ(DataFolder::Resolve(), tmp.Path() / c.expected) << c.label;
    EXPECT_EQ(DataFolder::Persistent().Path(), tmp.Path() / c.expected) << c.label;
    EXPECT_TRUE(fs::is_directory(tmp.Path() / c.expected)) << c.label;
  }
  DataFolder::SetOverride({});
}

TEST(DataFolder, RelativeOverrideIsMadeAbsolute) {
  DataFolder::SetOverride("some/relative/dir");
  // The expected path is built from the current folder, so the test passes wherever it is started.
  EXPECT_EQ(DataFolder::Resolve(), fs::current_path() / "some/relative/dir");
  DataFolder::SetOverride({});
}

}  // namespace
}  // namespace sky
