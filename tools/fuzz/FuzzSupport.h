#pragma once
// Shared by the fuzz targets: quiet logging, the shipped assets loaded once, and a stop that
// libFuzzer and the corpus replay both report as a finding.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sky::fuzz {

// Drops log lines: every damaged input logs what is wrong, which would drown the fuzzer's output.
void QuietLog();
// Registers every component type and loads the shipped assets (prefabs, scenes, clips,
// controllers, sprites, materials) once per process, so references in fuzzed files resolve.
void LoadShippedAssets();

// A property of the code under test does not hold: print it and abort (a finding).
[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

inline std::string_view Bytes(const unsigned char* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace sky::fuzz
