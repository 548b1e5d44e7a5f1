/*
 * Turns each named event into one line of JSON and appends it to a log file that is opened and
 * closed again within the call. The path is set by the constructor or, when no folder was given,
 * by the first named event, and then stays. A failed write loses that event, and a run of failures
 * is logged once until a write succeeds.
 */
#include "engine/services/FileAnalytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sky {

namespace {
constexpr const char* kFileName = "analytics.jsonl";
}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path folder) {
  if (!folder.empty()) path_ = std::move(folder) / kFileName;
}

void FileAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  if (name.empty()) {
    Log::Warning("Analytics: an event without a name was dropped");
    return;
  }
  // Starts as an object so that an event without parameters writes {} and not null.
  nlohmann::ordered_json params_json = nlohmann::ordered_json::object();
  for (const AnalyticsParam& param : params) {
    // A repeated name overwrites the earlier value but keeps its first position.
    std::visit([&](const auto& v) { params_json[param.name] = v; }, param.value);
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  nlohmann::ordered_json line;
  line["time"] = std::chrono::duration<double>(now).count();
  line["event"] = std::string(name);
  line["params"] = std::move(params_json);
  // Invalid UTF-8 in a parameter is replaced, not thrown on: analytics never stops the game.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  if (path_.empty()) path_ = DataFolder::Persistent().FilePath(kFileName);
  std::error_code ec;
  // The error code overload does not throw; a folder that could not be made shows up as a failed
  // open below.
  std::filesystem::create_directories(path_.parent_path(), ec);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) out << text << '\n';
  // Forces the buffered text out now, so the check below sees a failed write that would otherwise
  // surface only when the stream closes.
  out.flush();
  if (out) {
    reportedFailure_ = false;
    return;
  }
  if (reportedFailure_) return;
  reportedFailure_ = true;
  Log::Error(Str(path_.string(), ": cannot append the analytics event \"", name, "\" (",
                 std::strerror(errno), "); events are dropped until the file can be written"));
}

}  // namespace sky
