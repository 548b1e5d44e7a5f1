#pragma once
// The command line of the skytether executable.

#include <cstdint>
#include <optional>
#include <string>

namespace sky::app {

// The scene the app opens first: it prepares the game scene and hands over to it.
inline constexpr const char* kStartScene = "Loading";

// The largest counts the numeric flags take: a headless run's frame budget is worked out from
// them (Headless.cpp) and stays well inside an int.
inline constexpr int kMaxLevels = 100000;
inline constexpr int kMaxFrames = 1000000000;
inline constexpr int kMaxTouchStorm = 10000000;

struct Options {
  bool headless = false;
  bool fixedFrame = false;  // step exactly 1/60 s per frame (always on when headless)
  int frames = -1;          // stop after this many frames; -1 runs until the game quits
  std::optional<uint64_t> seed;
  std::string dataDir;
  // The command line starts at the loading scene (kStartScene); code that fills Options itself
  // (tests, benchmarks) starts straight in the game scene.
  std::string scene = "Game";
  std::string screenshot;   // PNG written after `frames` frames
  std::string assets;       // assets folder; default SKYTETHER_ASSETS or the source tree
  bool uncapped = false;    // no vsync and no 60 fps ceiling (measuring the frame rate)
  bool fullDetail = false;  // no coarser meshes far away (to compare pictures and triangles)
  // The first frame is read back and announced on stdout as soon as it is drawn (start-up bench).
  bool markFirstFrame = false;
  bool offline = false;
  bool online = false;
  bool hapticsLog = false;
  float adFill = -1.0f;  // desktop test ads: chance that a load fills (-1: the SDK's default)
  bool help = false;
  // The built-in bot plays (--autoplay), or only taps through the screens (--bot idle).
  bool autoplay = false;
  std::string bot = "play";  // "play", "idle" or "newcomer"
  // Headless: stop after this many level attempts, one JSON line each; -1: no attempt count.
  int levels = -1;
  // Attempt lines gain the camera's framing of the fight (FramingProbe).
  bool framing = false;
  // Attempt lines gain the longest still stretch the bot saw ("still", seconds).
  bool still = false;
  // Every attempt plays this level template (a normal, boss or bonus template of the game scene).
  std::string levelTemplate;
  // Print the records of this skin file as JSON lines and exit, without starting the game.
  std::string dumpGuns;
  // Random touches injected before the bot (if any) takes over; 0: none.
  int touchStorm = 0;
  // Headless: draw every frame with no device and print the busiest frame's draw calls.
  bool drawStats = false;
  // Write the run's recording (seed, flags, starting files, every touch) here at exit.
  std::string record;
  // Play this recording back headless instead of taking touches from a player or the bot.
  std::string replay;
};

// Parses argv; on a bad flag returns nullopt and sets `error` to a line for the user.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace sky::app
