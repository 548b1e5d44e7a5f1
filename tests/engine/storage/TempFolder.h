/*
 * Makes a uniquely named directory when constructed and removes it when destroyed, so the object
 * must outlive any use of the files in it. Write, Read, Exists and Files take names relative to
 * that directory, while Path() hands it to the code under test.
 */
#pragma once
// A fresh folder per test under $SKY_TEST_TMP (set by CTest) or the system's temporary folder,
// deleted with everything in it when the test ends.

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sky::test {

class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("SKY_TEST_TMP");
    // An empty SKY_TEST_TMP counts as unset.
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(root);
    // mkdtemp fills in the X characters in place, so this must be a writable string; afterwards it
    // holds the real path.
    std::string pattern = (root / "storage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + root.string());
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A file that can't be opened reads as an empty string; Exists tells the two apart.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }
  // Names of the entries that start with `prefix`, sorted.
  std::vector<std::string> Files(std::string_view prefix = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::string name = entry.path().filename().string();
      if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
    }
    // directory_iterator gives no fixed order, so tests can compare lists only after sorting.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace sky::test
