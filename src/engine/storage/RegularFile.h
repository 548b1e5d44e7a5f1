#pragma once
// Reading a whole file that the game did not write itself and cannot trust to be one: a FIFO, a
// device or a folder in its place, or a file of any size. Opened non-blocking and checked before
// the first byte is read, so nothing is ever waited on or read past its cap. A few system calls
// and one allocation of the file's size.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sky {

// Why a read gave no bytes.
enum class ReadProblem {
  None,        // read whole
  Missing,     // no such file (not logged)
  Unreadable,  // open or read failed
  NotRegular,  // a FIFO, a device, a socket or a folder: never read
  TooLarge,    // over the caller's size cap: never read
};

// The whole file; nullopt when it does not exist (silently), cannot be read, is not a regular
// file or holds more than `maxBytes` (each logged as an error naming the file and why).
// `problem` (optional) says which case it was.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                           ReadProblem* problem = nullptr);

}  // namespace sky
