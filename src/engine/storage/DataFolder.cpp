#include "engine/storage/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

// Only plain names: a slash or a dot entry would let a caller write outside the folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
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
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable: without it a power cut can bring back the old directory
// entry. Filesystems that cannot sync a directory (EINVAL) already order it for us.
int failNextFolderSync = 0;

bool SyncFolder(const fs::path& root, int* error) {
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

bool ProcessIsGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(Normalised(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) {
    Log::Error(Str("data folder ", root_.string(), ": cannot create it: ", ec.message()));
    return;
  }
  if (!fs::is_directory(root_, ec)) {
    Log::Error(Str("data folder ", root_.string(), ": exists but is not a folder"));
  }
}

void DataFolder::SetOverride(fs::path dir) {
  OverrideDir() = std::move(dir);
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

std::optional<std::string> DataFolder::ReadFile(std::string_view name) const {
  if (!CheckName(root_, name)) return std::nullopt;
  const fs::path path = FilePath(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Log::Error(Str("cannot open ", path.string(), ": ", ErrnoText(errno)));
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Log::Error(Str("cannot read ", path.string(), ": ", ErrnoText(errno)));
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

void DataFolder::FailNextFolderSyncForTests(int error) {
  failNextFolderSync = error;
}

bool DataFolder::WriteFileAtomic(std::string_view name, std::string_view bytes) const {
  if (!CheckName(root_, name)) return false;
  const fs::path target = FilePath(name);
  const fs::path temp = FilePath(Str(name, ".tmp-", ::getpid()));
  auto fail = [&](std::string_view step, int error) {
    Log::Error(Str("cannot write ", target.string(), ": ", step, ": ", ErrnoText(error)));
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
    if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
    if (!entry.is_regular_file(ec)) continue;
    const char* digits = file.data() + prefix.size();
    const char* end = file.data() + file.size();
    pid_t pid = 0;
    const auto [stop, parse] = std::from_chars(digits, end, pid);
    if (parse != std::errc() || stop != end || pid <= 0) continue;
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
