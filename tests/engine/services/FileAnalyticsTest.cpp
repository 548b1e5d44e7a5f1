/*
 * Writes analytics events to a temporary folder and reads the resulting file back as text and as
 * JSON. The checks cover escaping and parameter order within a line, appending across several
 * loggers, and what gets logged when the file cannot be opened or an event has no name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileAnalytics.h"

namespace sky {
namespace {

// Gives each test a folder named after it and deletes what an earlier run left there. The folder
// itself is not created, so the logger has to do that. SKY_TEST_TMP overrides the system's
// temporary directory.
std::filesystem::path TempFolder() {
  const char* root = std::getenv("SKY_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
      "services" / info->name();
  std::filesystem::remove_all(folder);
  return folder;
}

// A file that cannot be opened yields an empty list, which the size checks in the tests then
// catch.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileAnalytics, AppendsOneValidJsonLinePerEventWithParametersInOrder) {
  const auto folder = TempFolder() / "created/on/demand";
  FileAnalytics analytics(folder);
  analytics.LogEvent("custom_ad_impression_KL", {{"ad_platform", "AppLovin"},
                                                 {"ad_source", "Net \"quoted\"\nline"},
                                                 {"ad_unit_name", "unit"},
                                                 {"ad_format", "INTER"},
                                                 {"value", 0.00011},
                                                 {"currency", "USD"}});
  analytics.LogEvent("level_start", {{"level", 7}, {"name", "caf\xc3\xa9"}});
  analytics.LogEvent("bad_text", {{"raw", "\xff\xfe"}});  // invalid UTF-8 must not throw
  analytics.LogEvent("no_params", {});

  // The line break inside "ad_source" must be written escaped; a raw one would split that event
  // and give five lines instead of four.
  const auto lines = Lines(folder / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) {
    EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  }
  // The ordered variant keeps keys as they stand in the text. Plain nlohmann::json sorts them by
  // name and would hide a wrong parameter order.
  const auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["event"], "custom_ad_impression_KL");
  EXPECT_GT(first["time"].get<double>(), 1.6e9);
  std::vector<std::string> names;
  for (const auto& [key, value] : first["params"].items()) names.push_back(key);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                             "ad_format", "value", "currency"}));
  EXPECT_EQ(first["params"]["ad_source"], "Net \"quoted\"\nline");
  EXPECT_DOUBLE_EQ(first["params"]["value"].get<double>(), 0.00011);
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_TRUE(second["params"]["level"].is_number());
  EXPECT_EQ(second["params"]["level"], 7);
  EXPECT_EQ(second["params"]["name"], "caf\xc3\xa9");
  // An event without parameters still gets an empty object, not null, so readers can treat all
  // lines alike.
  EXPECT_TRUE(nlohmann::json::parse(lines[3])["params"].is_object());
}

TEST(FileAnalytics, KeepsEarlierLinesAcrossInstances) {
  const auto folder = TempFolder();
  // The temporary logger is gone at the end of the statement, so the next one meets an existing
  // file and must append to it, not truncate it.
  FileAnalytics(folder).LogEvent("first", {});
  FileAnalytics(folder).LogEvent("second", {});
  const auto lines = Lines(folder / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "second");
}

TEST(FileAnalytics, UnwritableFileIsReportedOnceAndNamelessEventsAreDropped) {
  const auto folder = TempFolder();
  // Opening a directory for writing fails whatever permissions the user running the test has.
  std::filesystem::create_directories(folder / "analytics.jsonl");  // a folder where the file goes
  LogCapture log;
  FileAnalytics analytics(folder);
  analytics.LogEvent("a", {});
  analytics.LogEvent("b", {});
  analytics.LogEvent("", {{"x", 1}});
  // Both "a" and "b" fail to be written, yet the error appears once.
  EXPECT_EQ(log.Count(LogLevel::Error, "analytics.jsonl: cannot append"), 1) << log.Text();
  EXPECT_EQ(log.Count(LogLevel::Warning, "without a name"), 1);
}

}  // namespace
}  // namespace sky
