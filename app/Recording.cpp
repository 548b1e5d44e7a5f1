/*
 * Saves a run as lines of text and plays it back. RunRecording puts the header and starting files
 * into a fixed buffer, then adds touches, keys, and changes of screen size or step, tagged with
 * their frame; WriteTo saves that buffer at the end of a run, or a signal handler does so on a
 * crash. Replay::Load parses the file, PrepareReplay turns its header into options and a filled
 * data folder before the engine starts, and ReplayFeeder hands the events back frame by frame. The
 * writer and Load share one format, so a change to a line's layout must be made in both.
 */
#include "Recording.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/RegularFile.h"

#ifndef SKY_BUILD_ID
// Load reads the build as a single word, so an id must hold no spaces. Two builds that both fall
// back to this value compare as equal, and a replay between them gives no warning.
#define SKY_BUILD_ID "unknown"
#endif

namespace sky::app {
namespace {

namespace fs = std::filesystem;

// Load compares the entire first line with this, so changing the number makes it refuse recordings
// written before the change.
constexpr const char* kMagic = "skytether-recording 1";
// A frame with exactly this step gets no line of its own, and the feeder fills it in again. It
// must match the headless loop's step, and changing it would change how existing recordings play.
constexpr double kStep = 1.0 / 60.0;
// The files a run starts from; everything else in the folder is written by the run itself.
constexpr const char* kStartFiles[] = {"prefs.json", "guns.data"};
// A recording is its run's touches: a long session is a few megabytes.
constexpr size_t kMaxRecordingBytes = size_t{64} << 20;

// A file's bytes may hold spaces and newlines, which would break the line format; as hex they form
// one word. A newline, byte 10, becomes "0a". The loop reads unsigned char so that bytes above 127
// do not give a negative index.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The reverse of Hex: "0a" gives 0 << 4 | 10, which is 10. An odd length or a character Hex does
// not write, capitals included, gives nullopt.
std::optional<std::string> Unhex(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  std::string out(text.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int hi = nibble(text[2 * i]), lo = nibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<char>(hi << 4 | lo);
  }
  return out;
}

// The recording a fatal signal writes, and where: set by WriteOnCrash, read by the handler.
const char* g_crashBytes = nullptr;
// Points at the live size rather than a copy, so the handler writes what was recorded up to the
// crash, not up to the call of WriteOnCrash.
const size_t* g_crashSize = nullptr;
// A plain array, filled in advance, because a signal handler must not allocate memory or build a
// string.
char g_crashPath[4096] = {};
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Only async-signal-safe calls: open, write, close, then the default action of the signal.
void WriteRecordingAndDie(int signal) {
  const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0 && g_crashBytes && g_crashSize) {
    size_t done = 0;
    // write may take only part of the bytes, so the rest is offered again; an error or no progress
    // ends the loop.
    while (done < *g_crashSize) {
      const ssize_t n = ::write(fd, g_crashBytes + done, *g_crashSize - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // Stands in for the frame count of a normal end line. Load accepts it and works out the length
    // from the last event. The terminating zero is left out of the write.
    static const char kTail[] = "end crash\n";
    (void)!::write(fd, kTail, sizeof kTail - 1);
    ::close(fd);
    static const char kSaid[] = "[error] the game crashed; the run's recording is in ";
    (void)!::write(2, kSaid, sizeof kSaid - 1);
    (void)!::write(2, g_crashPath, std::strlen(g_crashPath));
    (void)!::write(2, "\n", 1);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Load maps these letters back; a phase that is neither Down nor Move is written as "u".
const char* PhaseLetter(TouchPhase phase) {
  return phase == TouchPhase::Down ? "d" : phase == TouchPhase::Move ? "m" : "u";
}

}  // namespace

const char* BuildId() {
  return SKY_BUILD_ID;
}

// Must run before the game changes its saved files, or the replay would start from later progress
// than the run did. Seed and network state are passed in because the options may leave both open.
// A file that cannot be read is left out of the header.
RecordingHeader HeaderFor(const Options& options, uint64_t seed, bool online) {
  RecordingHeader header;
  header.build = BuildId();
  header.seed = seed;
  header.levels = options.levels;
  header.levelTemplate = options.levelTemplate;
  header.online = online;
  header.adFill = options.adFill;
  const DataFolder folder(DataFolder::Resolve());
  for (const char* name : kStartFiles) {
    if (std::optional<std::string> bytes = folder.ReadFile(name)) header.files[name] = *bytes;
  }
  return header;
}

// The header goes into the buffer first, so a crash on the first frame still leaves it in the
// file. Floats are written with %a, in hex, which reads back to the same bits: an ad-fill of -1
// becomes -0x1p+0. An empty template is written as "-" because Load expects a word there.
RunRecording::RunRecording(const RecordingHeader& h) : buffer_(new char[kCapacity]) {
  Line("%s\nbuild %s\nseed %llu\nlevels %d\ntemplate %s\nnetwork %s\nad-fill %a\n", kMagic,
       h.build.c_str(), static_cast<unsigned long long>(h.seed), h.levels,
       h.levelTemplate.empty() ? "-" : h.levelTemplate.c_str(), h.online ? "online" : "offline",
       static_cast<double>(h.adFill));
  // Goes straight to Append, since a whole file in hex would not fit the fixed line buffer in
  // Line.
  for (const auto& [name, bytes] : h.files) {
    const std::string line = "file " + name + " " + Hex(bytes) + "\n";
    Append(line.data(), line.size());
  }
}

RunRecording::~RunRecording() {
  // Another recording may have taken over the handler since, and then its set-up is left alone.
  // Otherwise the default actions come back before the buffer is freed, so the handler cannot read
  // freed memory.
  if (g_crashBytes != buffer_.get()) return;
  for (int signal : kFatalSignals) ::signal(signal, SIG_DFL);
  g_crashBytes = nullptr;
  g_crashSize = nullptr;
}

// Adds a whole line or nothing. The buffer is never reallocated here, so the address held by the
// crash handler stays valid.
void RunRecording::Append(const char* text, size_t length) {
  if (cut_) return;
  // Room is kept for the line that says the run was cut.
  if (size_ + length + 64 > kCapacity) {
    // From here on events are dropped, but frames are still counted, so the end line gives the
    // run's full length.
    cut_ = true;
    static const char kCut[] = "cut\n";
    std::memcpy(buffer_.get() + size_, kCut, sizeof kCut - 1);
    size_ += sizeof kCut - 1;
    return;
  }
  std::memcpy(buffer_.get() + size_, text, length);
  size_ += length;
}

template <class... A>
void RunRecording::Line(const char* format, A... args) {
  char line[512];
  // snprintf returns the length the full text needs, not what it stored, so the count is clamped:
  // a result of 600 appends 511 bytes.
  const int n = std::snprintf(line, sizeof line, format, args...);
  if (n > 0) Append(line, std::min(static_cast<size_t>(n), sizeof line - 1));
}

// Call it once per frame before the input is applied, because the touch and key lines take their
// frame number from here. Only a change of screen size is written.
void RunRecording::BeginFrame(double step, glm::ivec2 screen) {
  ++frame_;
  if (screen != screen_) {
    screen_ = screen;
    Line("s %d %d %d\n", frame_, screen.x, screen.y);
  }
  if (step != kStep) Line("f %d %a\n", frame_, step);
}

void RunRecording::OnTouchApplied(const TouchEvent& e) {
  Line("t %d %s %a %a\n", frame_, PhaseLetter(e.phase), static_cast<double>(e.position.x),
       static_cast<double>(e.position.y));
}

void RunRecording::OnKeyApplied(int key) {
  Line("k %d %d\n", frame_, key);
}

// Adds the end line to a copy, so the recording itself is unchanged and can go on. Frames count
// from 0, hence the + 1.
bool RunRecording::WriteTo(const std::string& path) const {
  std::string text(buffer_.get(), size_);
  text += "end " + std::to_string(frame_ + 1) + "\n";
  // Made absolute so that a bare file name also has a parent folder to write into.
  const fs::path target = fs::absolute(path);
  const DataFolder folder(target.parent_path());
  if (!folder.WriteFileAtomic(target.filename().string(), text)) return false;
  Log::Info(Str("recording of ", frame_ + 1, " frames written to ", target.string()));
  return true;
}

void RunRecording::WriteOnCrash(const std::string& path) {
  // A path that does not fit with its terminating zero installs no handler, and a crash then
  // leaves no recording.
  if (path.size() >= sizeof g_crashPath) return;
  std::memcpy(g_crashPath, path.c_str(), path.size() + 1);
  g_crashBytes = buffer_.get();
  g_crashSize = &size_;
  struct sigaction action {};
  action.sa_handler = WriteRecordingAndDie;
  sigemptyset(&action.sa_mask);
  // The default action is restored as the handler starts, so the same signal raised again inside
  // it ends the process rather than entering it again.
  action.sa_flags = SA_RESETHAND;
  for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kMaxRecordingBytes);
  if (!bytes) {
    error = "--replay: cannot read " + path;
    return std::nullopt;
  }
  std::istringstream in(*bytes);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) {
    error = "--replay: " + path + " is not a skytether recording";
    return std::nullopt;
  }
  Replay r;
  bool ended = false;
  // Counts from 2 because the first line is already read; the number appears in the error message.
  // Blank lines and unknown kinds are refused.
  for (int number = 2; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    bool ok = true;
    if (kind == "build") {
      ok = static_cast<bool>(words >> r.header.build);
    } else if (kind == "seed") {
      ok = static_cast<bool>(words >> r.header.seed);
    } else if (kind == "levels") {
      ok = static_cast<bool>(words >> r.header.levels);
    } else if (kind == "template") {
      ok = static_cast<bool>(words >> r.header.levelTemplate);
      if (r.header.levelTemplate == "-") r.header.levelTemplate.clear();
    } else if (kind == "network") {
      std::string state;
      ok = static_cast<bool>(words >> state) && (state == "online" || state == "offline");
      r.header.online = state == "online";
    } else if (kind == "ad-fill" || kind == "f") {
      // Read as a word and converted by strtod, because stream extraction does not reliably read
      // the hex floats that %a writes.
      std::string number;
      int frame = 0;
      if (kind == "f") ok = static_cast<bool>(words >> frame);
      ok = ok && static_cast<bool>(words >> number);
      const double value = ok ? std::strtod(number.c_str(), nullptr) : 0.0;
      if (kind == "f") {
        // A hitch (a load, the window dragged) can make one frame long; the clock caps it.
        ok = ok && value > 0.0 && value <= 60.0;
        r.steps[frame] = value;
      } else {
        r.header.adFill = static_cast<float>(value);
      }
    } else if (kind == "file") {
      std::string name, hex;
      ok = static_cast<bool>(words >> name >> hex);
      std::optional<std::string> content = ok ? Unhex(hex) : std::nullopt;
      // PrepareReplay uses this name as a file name in the data folder, so just the two starting
      // files are accepted.
      ok = content && (name == kStartFiles[0] || name == kStartFiles[1]);
      if (ok) r.header.files[name] = *content;
    } else if (kind == "s") {
      Size s{};
      ok = static_cast<bool>(words >> s.frame >> s.screen.x >> s.screen.y) && s.screen.x > 0 &&
           s.screen.y > 0;
      r.screens.push_back(s);
    } else if (kind == "t") {
      Touch t{};
      std::string phase, x, y;
      ok = static_cast<bool>(words >> t.frame >> phase >> x >> y) &&
           (phase == "d" || phase == "m" || phase == "u");
      t.event.phase = phase == "d"   ? TouchPhase::Down
                      : phase == "m" ? TouchPhase::Move
                                     : TouchPhase::Up;
      t.event.position = {std::strtof(x.c_str(), nullptr), std::strtof(y.c_str(), nullptr)};
      r.touches.push_back(t);
    } else if (kind == "k") {
      Key k{};
      ok = static_cast<bool>(words >> k.frame >> k.key);
      r.keys.push_back(k);
    } else if (kind == "cut") {
      Log::Warning(Str("--replay: ", path, " was cut short when it was recorded"));
    } else if (kind == "end") {
      std::string frames;
      words >> frames;
      // A crash's recording ends where the run stopped: it plays until its last event.
      r.frames = frames == "crash" ? 0 : std::atoi(frames.c_str());
      ended = true;
      // Whatever follows the end line is ignored.
      break;
    } else {
      ok = false;
    }
    if (!ok) {
      error = "--replay: " + path + ":" + std::to_string(number) + ": cannot read '" +
              line.substr(0, 60) + "'";
      return std::nullopt;
    }
  }
  if (!ended) {
    error = "--replay: " + path + " has no end line (cut off while it was written?)";
    return std::nullopt;
  }
  // No usable count, as after a crash: with the last touch in frame 299 and the last key in frame
  // 120, 300 frames are played. With no events it is one.
  if (r.frames == 0) {
    const int last = std::max(r.touches.empty() ? 0 : r.touches.back().frame,
                              r.keys.empty() ? 0 : r.keys.back().frame);
    r.frames = last + 1;
  }
  if (r.header.build != BuildId()) {
    Log::Warning(Str("--replay: ", path, " was recorded by build ", r.header.build, ", this is ",
                     BuildId(), "; the run may go another way"));
  }
  return r;
}

// Call it with rising frame numbers, before the scene runs that frame. The cursors only move
// forward, so an event is sent once, and this relies on the lists being in the order they were
// recorded. The screen size comes first, so touches arrive with the size they were recorded under.
double ReplayFeeder::Feed(int frame) {
  for (; screen_ < replay_.screens.size() && replay_.screens[screen_].frame <= frame; ++screen_) {
    Screen::SetSize(replay_.screens[screen_].screen.x, replay_.screens[screen_].screen.y);
  }
  for (; touch_ < replay_.touches.size() && replay_.touches[touch_].frame <= frame; ++touch_) {
    Input::InjectTouch(replay_.touches[touch_].event.phase, replay_.touches[touch_].event.position);
  }
  for (; key_ < replay_.keys.size() && replay_.keys[key_].frame <= frame; ++key_) {
    Input::InjectKey(replay_.keys[key_].key);
  }
  const auto step = replay_.steps.find(frame);
  return step == replay_.steps.end() ? kStep : step->second;
}

bool PrepareReplay(const Replay& replay, Options& options, std::string& error,
                   std::string* scratch) {
  // The header replaces what the command line said, and the bot and the storm are off because they
  // would add touches of their own to the recorded ones.
  options.headless = true;
  options.fixedFrame = true;
  options.autoplay = false;
  options.touchStorm = 0;
  options.seed = replay.header.seed;
  options.levels = replay.header.levels;
  options.levelTemplate = replay.header.levelTemplate;
  options.online = replay.header.online;
  // Set as the opposite of online, so the replay states the network either way instead of leaving
  // it to the machine.
  options.offline = !replay.header.online;
  options.adFill = replay.header.adFill;
  std::error_code ec;
  if (options.dataDir.empty()) {
    // mkdtemp writes the folder's real name over the X's, so it needs a string it can change.
    // `scratch` tells the caller which folder was made here and stays untouched when one was
    // given.
    std::string pattern = (fs::temp_directory_path(ec) / "skytether-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = Str("--replay: cannot make a temporary data folder: ", std::strerror(errno));
      return false;
    }
    options.dataDir = pattern;
    if (scratch) *scratch = pattern;
  } else if (fs::exists(options.dataDir, ec) && !fs::is_empty(options.dataDir, ec)) {
    // The replay writes the files the run started from: never over someone's progress.
    error = "--replay: the data folder " + options.dataDir + " is not empty";
    return false;
  }
  const DataFolder folder(options.dataDir);
  // Must be done before the engine opens its preferences from this folder.
  for (const auto& [name, bytes] : replay.header.files) {
    if (!folder.WriteFileAtomic(name, bytes)) {
      error = "--replay: cannot write " + folder.FilePath(name).string();
      return false;
    }
  }
  return true;
}

}  // namespace sky::app
