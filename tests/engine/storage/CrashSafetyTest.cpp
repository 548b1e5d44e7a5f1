// A writer killed with SIGKILL at random moments must leave the old or the new content of the
// file, never an empty or half-written one, and its temporary files must not disturb the next run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sky {
namespace {

using test::TempFolder;

constexpr const char* kName = "state.txt";

// Thousands of lines tagged with one letter and a closing checksum line: any mix of two
// versions, a cut-off tail or an empty file differs from both complete contents.
std::string MakeContent(char tag) {
  std::string text;
  unsigned sum = 0;
  for (int line = 0; line < 3000; ++line) {
    const std::string row = Str(line, ' ', tag, " payload payload payload\n");
    for (char c : row) sum = sum * 31 + static_cast<unsigned char>(c);
    text += row;
  }
  return text + Str("checksum ", sum, '\n');
}

// The child: rewrites the file with the version it does not hold, forever, and reports each
// finished write with one byte on `done`.
[[noreturn]] void RunWriter(const DataFolder& folder, const std::array<std::string, 2>& contents,
                            int done) {
  alarm(20);  // never outlive a parent that died
  int next = folder.ReadFile(kName) == contents[0] ? 1 : 0;
  for (;;) {
    if (!folder.WriteFileAtomic(kName, contents[next])) _exit(3);
    const char byte = 'w';
    if (write(done, &byte, 1) != 1) _exit(4);
    next ^= 1;
  }
}

TEST(CrashSafety, KilledWriterLeavesOldOrNewContentNeverPartial) {
  TempFolder tmp;
  const DataFolder folder(tmp.Path());
  const std::array<std::string, 2> contents = {MakeContent('A'), MakeContent('B')};
  ASSERT_TRUE(folder.WriteFileAtomic(kName, contents[0]));

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> finishedWrites(0, 2);
  std::uniform_int_distribution<int> extraMicros(0, 3000);
  constexpr int kKills = 200;
  int changes = 0;
  std::string last = contents[0];

  for (int kill = 0; kill < kKills; ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      RunWriter(folder, contents, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // Let a random number of writes finish, then strike somewhere inside the next one.
    for (int n = finishedWrites(random), got = 0; got < n; ++got) {
      char byte;
      ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1) << "the writer stopped on its own";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer failed by itself, status " << status;

    const std::string now = tmp.Read(kName);
    ASSERT_TRUE(now == contents[0] || now == contents[1])
        << "kill " << kill << " left " << now.size() << " bytes, not one complete version";
    if (now != last) ++changes;
    last = now;
  }
  // Proof that the kills really landed while the writer was replacing the file.
  EXPECT_GT(changes, kKills / 5);

  const size_t leftovers = tmp.Files(Str(kName, ".tmp-")).size();
  EXPECT_EQ(folder.RemoveStaleTemps(kName), static_cast<int>(leftovers));
  EXPECT_TRUE(tmp.Files(Str(kName, ".tmp-")).empty());
  EXPECT_TRUE(folder.WriteFileAtomic(kName, contents[1]));
  EXPECT_EQ(tmp.Read(kName), contents[1]);
}

}  // namespace
}  // namespace sky
