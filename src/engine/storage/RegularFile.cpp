/*
 * Reads a file through a single descriptor: open it, check what was opened, then append it to a
 * string in 16 KiB pieces. Type and size come from the open descriptor rather than the path, so
 * they describe the very file that is read. Each failing exit leaves its reason in `why`.
 */
#include "engine/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace sky {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                           ReadProblem* problem) {
  ReadProblem ignored;
  ReadProblem& why = problem ? *problem : ignored;
  // Set first, so the fstat and read failures below can return without naming a reason.
  why = ReadProblem::Unreadable;
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      why = ReadProblem::Missing;
      return std::nullopt;
    }
    why = errno == EISDIR ? ReadProblem::NotRegular : ReadProblem::Unreadable;
    Log::Error(Str("cannot open ", path.string(), ": ", std::strerror(errno)));
    return std::nullopt;
  }
  // Closes the descriptor on every return below; it is built only after the open succeeded.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    Log::Error(Str("cannot read ", path.string(), ": ", std::strerror(errno)));
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = ReadProblem::NotRegular;
    Log::Error(Str("cannot read ", path.string(), ": not a regular file (",
                   S_ISFIFO(info.st_mode)                           ? "a FIFO"
                   : S_ISDIR(info.st_mode)                          ? "a folder"
                   : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                    : "a socket",
                   ")"));
    return std::nullopt;
  }
  // Exactly `maxBytes` passes: with a cap of 100, a file of 101 bytes stops here.
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    why = ReadProblem::TooLarge;
    Log::Error(Str("cannot read ", path.string(), ": ", info.st_size, " bytes, over the ", maxBytes,
                   " this file may hold"));
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before any byte arrived, so the read is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Log::Error(Str("cannot read ", path.string(), ": ", std::strerror(errno)));
      return std::nullopt;
    }
    // End of file decides the length, not st_size: a file that shrank since fstat just gives fewer
    // bytes.
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    // A file growing while it is read is still held to the cap.
    if (bytes.size() > maxBytes) {
      why = ReadProblem::TooLarge;
      Log::Error(Str("cannot read ", path.string(), ": it grew past the ", maxBytes,
                     " bytes this file may hold"));
      return std::nullopt;
    }
  }
  why = ReadProblem::None;
  return bytes;
}

}  // namespace sky
