#pragma once
// The persistent data folder: where progress survives between runs. Writes are crash-safe
// (temporary file, fsync, rename, fsync of the folder), so a process killed at any moment
// leaves either the old or the new content of a file, never a damaged or empty one.
// Main thread only; every call is a few system calls, so keep them off the per-frame path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/RegularFile.h"

namespace sky {

class DataFolder {
 public:
  // Uses `root` (made absolute) as the folder and creates it with its parents when missing; an
  // error is logged when that fails, and later reads and writes then fail with their own errors.
  explicit DataFolder(std::filesystem::path root);

  // The folder the app was given with --data-dir; an empty path clears it. The next
  // Persistent() call resolves again.
  static void SetOverride(std::filesystem::path dir);
  // The folder by precedence: the override, then $SKYTETHER_DATA_DIR, then SDL's per-user pref
  // path (SDL creates that one itself; no SDL_Init needed). Absolute, no trailing separator.
  static std::filesystem::path Resolve();
  // The process-wide folder, resolved and created on first use. A cheap copy (one path).
  static DataFolder Persistent();

  const std::filesystem::path& Path() const { return root_; }
  // Where `name` lives in the folder; does not touch the disk.
  std::filesystem::path FilePath(std::string_view name) const;

  using ReadProblem = sky::ReadProblem;
  // Files the game keeps are small; a reader names its own cap when it expects more or less.
  static constexpr size_t kDefaultMaxBytes = size_t{1} << 20;

  // The whole file; nullopt when it does not exist (silently), cannot be read, is not a regular
  // file or holds more than `maxBytes` (each logged once as an error naming the file and why).
  // Opened non-blocking and checked before the first read, so a FIFO or a device in the folder
  // is reported, never waited on (ReadRegularFile); `problem` (optional) says which case it was.
  std::optional<std::string> ReadFile(std::string_view name, size_t maxBytes = kDefaultMaxBytes,
                                      ReadProblem* problem = nullptr) const;
  // Replaces the file with `bytes` crash-safe via `name.tmp-<pid>`. False, with an error naming
  // the file and the system's reason, when any step fails; the old content is then untouched.
  // A folder sync that fails after the rename is a warning: the new content is in place.
  bool WriteFileAtomic(std::string_view name, std::string_view bytes) const;
  // The folder this process plays on, taken for the life of the process: an advisory lock on
  // `skytether.lock` in it, released by the kernel when the process ends however it ends (a
  // killed game never locks the folder out). False, with `error` set to a line for the player,
  // when another process holds it. A folder where the lock file cannot be made is not refused
  // here (nothing can be saved there anyway; CheckWritable says so).
  bool LockForThisProcess(std::string* error) const;
  // Whether files can be written here: a temporary file made and removed. Empty when they can,
  // else what stops it ("cannot write in /path: Read-only file system").
  std::string CheckWritable() const;
  // Writes that failed in this process (WriteFileAtomic), for an exit code that tells.
  static int WriteFailures();

  // Renames a damaged file to `name.damaged-<unix time>` (kept for examination) and logs where it
  // went. Returns the new path, or nullopt with an error logged.
  std::optional<std::filesystem::path> MoveAside(std::string_view name) const;
  // Tests only: the next folder sync after a rename fails with `error` (errno), as on a file
  // system that refuses to sync directories.
  static void FailNextFolderSyncForTests(int error);
  // Deletes `name.tmp-<pid>` files left by writers that were killed (their process is gone).
  // Returns how many were removed. One directory scan.
  int RemoveStaleTemps(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

}  // namespace sky
