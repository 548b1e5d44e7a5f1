// The preferences store on any prefs.json: loading never crashes, and what it keeps saves and
// reloads as the same values (the saved document of the reload is the same text).

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "engine/storage/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process in memory where there is one: every input is a few file operations.
fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    return base / ("skytether-prefs-fuzz-" + std::to_string(::getpid()));
  }();
  return folder;
}

std::string Saved(const fs::path& folder) {
  {
    sky::PreferencesStore store(folder);
    store.Save();
  }
  std::ifstream in(folder / "prefs.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLog();
  const fs::path folder = Folder();
  fs::remove_all(folder);  // damaged copies moved aside by the last input go too
  fs::create_directories(folder);
  std::ofstream(folder / "prefs.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::string first = Saved(folder);
  const std::string second = Saved(folder);
  if (first != second) sky::fuzz::Finding("a reload saved other values:\n" + first + second);
  return 0;
}
