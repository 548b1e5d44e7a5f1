#pragma once
// A player's run as data, so that a bug seen by a person can be played again by a developer:
// the build, the seed, the flags that change what the game does, the preferences and skin file
// the run started from, then every touch and key as the frame applied it (the bot's touches go
// through the same queue as a finger's), each frame's step when it was not 1/60 s and each
// change of the screen size. `--record FILE` writes it at exit; the window keeps one of every
// run and writes it beside the data folder's other files when the game crashes; `--replay FILE`
// plays it back headless, giving the same attempt lines.
//
// The file is text, one item a line; numbers that must come back exactly are hex floats:
//   skytether-recording 1
//   build <id>          seed <n>          levels <n>          template <name or ->
//   network online|offline               ad-fill <p>
//   file prefs.json <hex bytes>          file guns.data <hex bytes>   (when they existed)
//   s <frame> <width> <height>   f <frame> <step>   t <frame> d|m|u <x> <y>   k <frame> <key>
//   end <frames>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Options.h"
#include "engine/input/Input.h"

namespace sky::app {

// What a run started from and what the game must be told to play it the same way again.
struct RecordingHeader {
  std::string build;
  uint64_t seed = 0;
  int levels = -1;
  std::string levelTemplate;
  bool online = true;  // what the network read as when the run began
  float adFill = -1.0f;
  std::map<std::string, std::string> files;  // data-folder file name -> its bytes at the start
};

// The build the game was made from (the source tree's commit when it was configured).
const char* BuildId();

// Records one run. Every line goes into one buffer reserved when the recording starts, so that
// a crash handler can write it without allocating, and recording allocates nothing per frame.
// A run longer than the buffer keeps its beginning and says it was cut. Main thread only.
class RunRecording final : public InputObserver {
 public:
  static constexpr size_t kCapacity = size_t{16} << 20;

  explicit RunRecording(const RecordingHeader& header);
  ~RunRecording() override;

  // Before each frame: its step and the screen size it runs at.
  void BeginFrame(double step, glm::ivec2 screen);
  void OnTouchApplied(const TouchEvent& event) override;
  void OnKeyApplied(int key) override;

  // The whole recording so far, closed with its "end" line. False (logged) when it cannot be
  // written.
  bool WriteTo(const std::string& path) const;
  // From now until this recording is destroyed, a fatal signal (a crash, an abort from a failed
  // check) first writes what is buffered to `path`, then lets the signal go on.
  void WriteOnCrash(const std::string& path);

 private:
  void Append(const char* text, size_t length);
  template <class... A>
  void Line(const char* format, A... args);

  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  bool cut_ = false;
  int frame_ = -1;
  glm::ivec2 screen_{0};
};

// A recording read back for --replay.
struct Replay {
  struct Touch {
    int frame;
    TouchEvent event;
  };
  struct Key {
    int frame;
    int key;
  };
  struct Size {
    int frame;
    glm::ivec2 screen;
  };
  RecordingHeader header;
  std::vector<Touch> touches;  // in the order they were applied
  std::vector<Key> keys;
  std::vector<Size> screens;
  std::map<int, double> steps;  // frames whose step was not 1/60 s
  int frames = 0;

  // The file parsed; nullopt with `error` set to the line for the user.
  static std::optional<Replay> Load(const std::string& path, std::string& error);
};

// Feeds a replay to the game frame by frame, as the recorded run was fed.
class ReplayFeeder {
 public:
  explicit ReplayFeeder(const Replay& replay) : replay_(replay) {}
  // The events, keys and screen size of frame `frame` go in; returns the frame's step.
  double Feed(int frame);
  bool Done(int frame) const { return frame >= replay_.frames; }

 private:
  const Replay& replay_;
  size_t touch_ = 0, key_ = 0, screen_ = 0;
};

// The header of a run about to start with `options` on the data folder (read now, before the
// game writes anything there).
RecordingHeader HeaderFor(const Options& options, uint64_t seed, bool online);
// Prepares `options` to play `replay` back headless: its seed and flags, no bot, and a data
// folder holding the files the run started from (a fresh temporary folder unless --data-dir
// named an empty one, kept). False with `error` set when the folder cannot be prepared.
// `scratch` is set to the temporary folder made, for the caller to remove after the run.
bool PrepareReplay(const Replay& replay, Options& options, std::string& error,
                   std::string* scratch);

}  // namespace sky::app
