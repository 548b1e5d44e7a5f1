/*
 * Sends each message to one place: the installed sink if there is one, otherwise stderr. The sink
 * and the minimum level are function-local statics, built on first use, so logging also works
 * while other globals are being constructed. LogCapture builds on SetSink: it installs a sink that
 * records into itself, then puts back the one it found.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sky {
namespace {

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

// Runs once, on the first MinLevel() call; an unset or unrecognised value gives Info.
LogLevel InitialLevel() {
  const char* env = std::getenv("SKYTETHER_LOG");
  if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
  if (env && std::strcmp(env, "warning") == 0) return LogLevel::Warning;
  if (env && std::strcmp(env, "error") == 0) return LogLevel::Error;
  return LogLevel::Info;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

LogLevel& MinLevel() {
  static LogLevel level = InitialLevel();
  return level;
}

}  // namespace

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinLevel(LogLevel level) {
  MinLevel() = level;
}

bool Log::Enabled(LogLevel level) {
  return level >= MinLevel() || CurrentSink();
}

// The minimum level filters stderr only: a sink receives every level, Debug included. Enabled()
// applies the same rule, so the two must change together.
void Log::Write(LogLevel level, std::string_view message) {
  if (level < MinLevel() && !CurrentSink()) return;
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()),
               message.data());
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    text_ += text;
    text_ += '\n';
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_));
}

// An empty needle matches every line, so the default counts all lines at `level`.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
  int n = 0;
  for (const Line& line : lines_) {
    if (line.level == level && line.text.find(needle) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace sky
