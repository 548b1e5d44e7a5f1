#pragma once
// Desktop analytics: every event is appended as one JSON line
//   {"time":1700000000.25,"event":"custom_ad_impression_KL","params":{"ad_platform":"AppLovin",...}}
// to analytics.jsonl in the data folder, parameters in the order given. One open-append-close per
// event (events are rare; a crash loses at most the line being written). Nothing is sent.

#include <filesystem>

#include "engine/services/Analytics.h"

namespace sky {

class FileAnalytics final : public Analytics {
 public:
  // Appends to <folder>/analytics.jsonl, creating the folder when needed. An empty folder means
  // the persistent data folder, resolved at the first event (nothing touches the disk before).
  explicit FileAnalytics(std::filesystem::path folder = {});

  void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;

  // Empty until resolved when built without a folder.
  const std::filesystem::path& FilePath() const { return path_; }

 private:
  std::filesystem::path path_;
  bool reportedFailure_ = false;  // a broken disk is reported once, not on every event
};

}  // namespace sky
