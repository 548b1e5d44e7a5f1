#pragma once
// A fresh, empty folder per test under the build's test-tmp area (SKY_TEST_TMP), removed after.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sky::test {

inline std::filesystem::path MakeTempFolder() {
  const char* root = std::getenv("SKY_TEST_TMP");
  const std::filesystem::path base = root ? root : std::filesystem::temp_directory_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      base / "audio" / (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace sky::test
