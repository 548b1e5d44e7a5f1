#pragma once
// The engine's log: one line per message on stderr, with a level prefix. Tests and tools can
// install a sink to capture lines (for example to assert that a damaged file was reported).

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Concatenates its arguments as an ostream would print them: Str("file ", path, ": ", n).
template <class... A>
std::string Str(const A&... a) {
  std::ostringstream out;
  (out << ... << a);
  return out.str();
}

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty sink restores the default (stderr). Returns the previous sink.
Sink SetSink(Sink sink);
// Lines below this level are dropped (default Info; SKYTETHER_LOG=debug lowers it).
void SetMinLevel(LogLevel level);
void Write(LogLevel level, std::string_view message);
// Whether a line at `level` would be written anywhere: lets a caller skip building a message
// that would be dropped (a per-frame debug line must not allocate for nothing).
bool Enabled(LogLevel level);

inline void Debug(std::string_view m) {
  Write(LogLevel::Debug, m);
}
inline void Info(std::string_view m) {
  Write(LogLevel::Info, m);
}
inline void Warning(std::string_view m) {
  Write(LogLevel::Warning, m);
}
inline void Error(std::string_view m) {
  Write(LogLevel::Error, m);
}

}  // namespace Log

// Captures log lines for the lifetime of the object (tests). Restores the previous sink after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& Text() const { return text_; }
  // Number of captured lines at `level` that contain `needle`.
  int Count(LogLevel level, std::string_view needle = {}) const;

 private:
  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> lines_;
  std::string text_;
  Log::Sink previous_;
};

}  // namespace sky
