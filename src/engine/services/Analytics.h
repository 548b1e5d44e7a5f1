#pragma once
// The analytics service: named events with text or number parameters, in the order given.
// Implementations: FileAnalytics (desktop: JSON lines in the data folder) and, in tests,
// AnalyticsDouble.

#include <concepts>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

struct AnalyticsParam {
  std::string name;
  std::variant<std::string, double> value;

  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  template <class N>
  requires std::integral<N> || std::floating_point<N> AnalyticsParam(std::string n, N v)
      : name(std::move(n)), value(double(v)) {}
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Records one event; never blocks on the network.
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
};

}  // namespace sky
