#include "engine/storage/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/BrowserStorage.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Where the folder goes when the platform cannot name one: beside the working directory, so
// progress still survives a restart from the same place.
constexpr const char* kFallbackFolder = "SkytetherData";
constexpr const char* kEnvVariable = "SKYTETHER_DATA_DIR";
constexpr const char* kLockName = "skytether.lock";

int writeFailures = 0;

// A folder or a write that fails once usually fails the same way on every later try (a
// read-only folder, a full disk, a file in the folder's place): each distinct line is logged
// once per process.
void ErrorOnce(const std::string& line) {
  static auto* reported = new std::set<std::string>();
  if (reported->insert(line).second) Log::Error(line);
}

void ReportWriteFailure(const std::string& line) {
  ++writeFailures;
  ErrorOnce(line);
}

// Function-local statics are built on first call, so code that runs during static initialisation
// can use them too. An empty path means no override.
fs::path& OverrideDir() {
  static fs::path dir;
  return dir;
}

std::optional<DataFolder>& CachedPersistent() {
  static std::optional<DataFolder> folder;
  return folder;
}

// Absolute and without a trailing separator, so FilePath and log lines read the same however
// the folder was given.
fs::path Normalised(const fs::path& dir) {
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  if (ec) absolute = dir;
  absolute = absolute.lexically_normal();
  // lexically_normal keeps a trailing separator: "/data/save/" has an empty filename, so
  // parent_path gives "/data/save". The root "/" must stay as it is.
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

// Only plain names: a slash or a dot entry would let a caller write outside the folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL is refused because c_str() would end there, and the system would open a different,
  // shorter name.
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool CheckName(const fs::path& root, std::string_view name) {
  if (IsPlainName(name)) return true;
  Log::Error(Str("data folder ", root.string(), ": invalid file name '", name,
                 "' (must be a plain file name without '/')"));
  return false;
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // write may take fewer bytes than asked: of 10 bytes with 4 written, the loop goes on with the
    // last 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable: without it a power cut can bring back the old directory
// entry. Filesystems that cannot sync a directory (EINVAL) already order it for us.
int failNextFolderSync = 0;

bool SyncFolder(const fs::path& root, int* error) {
  // The exchange clears the planned error, so one sync fails and the next one is real.
  if (failNextFolderSync != 0) {
    *error = std::exchange(failNextFolderSync, 0);
    return false;
  }
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return false;
  }
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  *error = errno;
  ::close(fd);
  return ok;
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
// user, so ESRCH alone counts as gone.
bool ProcessIsGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(Normalised(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) {
    ErrorOnce(Str("data folder ", root_.string(), ": cannot create it: ", ec.message()));
    return;
  }
  if (!fs::is_directory(root_, ec)) {
    ErrorOnce(Str("data folder ", root_.string(), ": exists but is not a folder"));
  }
}

void DataFolder::SetOverride(fs::path dir) {
  OverrideDir() = std::move(dir);
  // DataFolder copies handed out earlier keep their old path; only later Persistent calls see the
  // change.
  CachedPersistent().reset();
}

fs::path DataFolder::Resolve() {
  if (!OverrideDir().empty()) return Normalised(OverrideDir());
  const char* env = std::getenv(kEnvVariable);
  if (env && *env) return Normalised(env);
  char* pref = SDL_GetPrefPath("Skytether", "Skytether");
  if (!pref) {
    Log::Error(Str("data folder: the platform gave no per-user folder (", SDL_GetError(),
                   "); using ./", kFallbackFolder));
    return Normalised(kFallbackFolder);
  }
  fs::path dir = Normalised(pref);
  SDL_free(pref);
  return dir;
}

DataFolder DataFolder::Persistent() {
  std::optional<DataFolder>& cached = CachedPersistent();
  if (!cached) {
    cached.emplace(Resolve());
    Log::Info(Str("data folder: ", cached->Path().string()));
  }
  return *cached;
}

fs::path DataFolder::FilePath(std::string_view name) const {
  return root_ / fs::path(name);
}

std::optional<std::string> DataFolder::ReadFile(std::string_view name, size_t maxBytes,
                                                ReadProblem* problem) const {
  if (!CheckName(root_, name)) {
    if (problem) *problem = ReadProblem::Unreadable;
    return std::nullopt;
  }
  return ReadRegularFile(FilePath(name), maxBytes, problem);
}

bool DataFolder::LockForThisProcess(std::string* error) const {
  // flock locks belong to an open file: a second open by this same process (a restart of the
  // engine in one process, as tests do) would be refused by the first, so each folder is locked
  // once and the lock kept.
  static auto* held = new std::set<std::string>();
  if (held->count(root_.string())) return true;
  const fs::path path = FilePath(kLockName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  // A read-only folder that already has the lock file still locks through a read-only open.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) return true;  // nothing can be saved here; CheckWritable tells the player
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    held->insert(root_.string());
    return true;  // fd stays open: the lock lives as long as the process
  }
  const int why = errno;
  ::close(fd);
  if (why != EWOULDBLOCK) {
    Log::Warning(Str("cannot lock ", path.string(), " (", ErrnoText(why),
                     "); another copy of the game on this folder would not be noticed"));
    return true;
  }
  *error = Str("another copy of the game is using the data folder ", root_.string(),
               "; close it first (or start this one with another --data-dir)");
  return false;
}

std::string DataFolder::CheckWritable() const {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    return Str(root_.string(), " is not a folder", ec ? Str(" (", ec.message(), ")") : "");
  }
  const fs::path probe = FilePath(Str(".write-probe.tmp-", ::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Str("cannot write in ", root_.string(), ": ", ErrnoText(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

int DataFolder::WriteFailures() {
  return writeFailures;
}

void DataFolder::FailNextFolderSyncForTests(int error) {
  failNextFolderSync = error;
}

bool DataFolder::WriteFileAtomic(std::string_view name, std::string_view bytes) const {
  if (!CheckName(root_, name)) return false;
  const fs::path target = FilePath(name);
  const fs::path temp = FilePath(Str(name, ".tmp-", ::getpid()));
  auto fail = [&](std::string_view step, int error) {
    ReportWriteFailure(Str("cannot write ", target.string(), ": ", step, ": ", ErrnoText(error)));
    return false;
  };

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Str("creating ", temp.filename().string()), errno);
  // Unbuffered writes, so the fsync below covers every byte; only then may the rename publish it.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(Str("writing ", temp.filename().string()), error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail(Str("closing ", temp.filename().string()), error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return fail("replacing the old file", error);
  }
  // The new content is in place from here on: readers and a restart see it. A folder that cannot
  // be synced only leaves the rename undurable against a power cut, not the write failed.
  int error = 0;
  if (!SyncFolder(root_, &error)) {
    Log::Warning(Str("wrote ", target.string(), " but could not sync its folder (",
                     ErrnoText(error), "); a power cut now may bring back the previous content"));
  }
  PersistBrowserStorage();
  return true;
}

std::optional<fs::path> DataFolder::MoveAside(std::string_view name) const {
  if (!CheckName(root_, name)) return std::nullopt;
  const fs::path source = FilePath(name);
  const std::string base = Str(name, ".damaged-", static_cast<long long>(std::time(nullptr)));
  // For "a.json" at time 1000 the names tried are "a.json.damaged-1000", then
  // "a.json.damaged-1000-1" and so on. rename would silently replace an existing file, hence the
  // search for a free name.
  fs::path destination = FilePath(base);
  std::error_code ec;
  // Two damaged copies within one second keep both.
  for (int n = 1; fs::exists(destination, ec); ++n) destination = FilePath(Str(base, "-", n));
  if (::rename(source.c_str(), destination.c_str()) != 0) {
    Log::Error(Str("cannot move damaged ", source.string(), " aside: ", ErrnoText(errno)));
    return std::nullopt;
  }
  Log::Warning(
      Str("kept damaged ", source.string(), " as ", destination.string(), " for examination"));
  return destination;
}

int DataFolder::RemoveStaleTemps(std::string_view name) const {
  if (!CheckName(root_, name)) return 0;
  const std::string prefix = Str(name, ".tmp-");
  std::error_code ec;
  fs::directory_iterator it(root_, ec);
  if (ec) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const std::string file = entry.path().filename().string();
    // For the name "a.json", "a.json.tmp-42" goes on to the process id check, while "a.json.tmp-"
    // has no digits and is skipped.
    if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
    if (!entry.is_regular_file(ec)) continue;
    const char* digits = file.data() + prefix.size();
    const char* end = file.data() + file.size();
    pid_t pid = 0;
    const auto [stop, parse] = std::from_chars(digits, end, pid);
    // The whole rest must be a positive number: "42x" stops before the end and is left alone. kill
    // takes 0 and negative ids as process groups, so they must not reach ProcessIsGone.
    if (parse != std::errc() || stop != end || pid <= 0) continue;
    // A live process may still be writing its file. If the id has since been reused, the file
    // stays until a later sweep finds that process gone.
    if (pid == ::getpid() || !ProcessIsGone(pid)) continue;
    if (fs::remove(entry.path(), ec)) ++removed;
  }
  if (removed > 0) {
    Log::Info(Str("removed ", removed, " temporary file(s) of ", FilePath(name).string(),
                  " left by an interrupted write"));
  }
  return removed;
}

}  // namespace sky
