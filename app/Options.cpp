/*
 * Turns argv into an Options value in one pass from left to right, taking a flag's value, where it
 * has one, from the argument after it, so a repeated flag keeps its last value. The first bad
 * argument ends the parse with nullopt and one line of text in the caller's error string. Checks
 * that compare several flags wait until the loop is over, so they hold whatever order the flags
 * came in.
 */
#include "Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sky::app {
namespace {

// Succeeds only if the whole text is one number of type T that fits it. from_chars skips no spaces
// and takes no plus sign, and for an unsigned T no minus sign either.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // "12x" reads as 12 but stops at the x, short of the end, and is refused; empty text and
  // overflow set ec.
  return ec == std::errc() && end == text.data() + text.size();
}

// A whole number in [lowest, highest] for `flag`, or the error line that says the range.
bool ParseCount(std::string_view flag, std::string_view text, int lowest, int highest, int& out,
                std::string& error) {
  // A number outside the range has already been stored in `out` when this fails, so callers must
  // drop the result. With a range from 1, "0" parses, fails the lower bound and gets the error
  // line.
  if (ParseNumber(text, out) && out >= lowest && out <= highest) return true;
  error = std::string(flag) + " takes a whole number from " + std::to_string(lowest) + " to " +
          std::to_string(highest) + ", got '" + std::string(text) + "'";
  return false;
}

}  // namespace

// Adjacent literals join into one string with static storage, so the caller has nothing to free. A
// new flag needs a line here as well as a branch in ParseOptions.
const char* Usage() {
  return "usage: skytether [options]\n"
         "  --headless          run without a window at a fixed 1/60 s frame step\n"
         "  --frames N          stop after N frames\n"
         "  --fixed-frame       step exactly 1/60 s per frame in the window too\n"
         "  --seed N            seed the random source so a run repeats exactly\n"
         "  --data-dir DIR      keep preferences and files in DIR (also SKYTETHER_DATA_DIR)\n"
         "  --scene NAME        start with the scene NAME (default Loading, then Game)\n"
         "  --assets DIR        load assets from DIR (also SKYTETHER_ASSETS)\n"
         "  --screenshot FILE   save a PNG of the window after --frames frames, then exit\n"
         "  --uncapped          no vsync and no 60 fps ceiling (to measure the frame rate)\n"
         "  --full-detail       draw every mesh in full detail, however far (to compare)\n"
         "  --mark-first-frame  read the first frame back and print {\"firstFrame\":MS} at once\n"
         "  --offline           treat the network as unreachable\n"
         "  --online            treat the network as reachable (reproducible test runs)\n"
         "  --haptics-log       log haptic patterns instead of ignoring them\n"
         "  --ad-fill P         desktop test ads fill with probability P (0..1)\n"
         "  --autoplay          the built-in bot plays (taps, grabs, drags and throws)\n"
         "  --bot KIND          play (default); idle: taps through the screens, never fights;\n"
         "                      newcomer: plays with a person's reaction, aim and finger\n"
         "  --levels N          play N level attempts, print one JSON line each, then exit\n"
         "  --framing           attempt lines gain how the camera framed the fight\n"
         "  --still             attempt lines gain the longest stretch with nothing to touch\n"
         "  --level-template NAME  every attempt plays the level template NAME\n"
         "  --dump-guns FILE    print the skins stored in FILE as JSON lines, then exit\n"
         "  --touch-storm N     inject N random touches (seeded by --seed) before the bot plays\n"
         "  --draw-stats        headless: draw every frame with no device, print the busiest\n"
         "                      frame's draw calls (world and interface)\n"
         "  --record FILE       write the run's recording (seed, starting files, every touch)\n"
         "  --replay FILE       play a recording back headless: the same attempt lines\n"
         "  --help              this text\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  o.scene = kStartScene;
  // argv[0] is the program's name, so the options start at 1.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves i on to the value, so the loop does not read that argument again as a flag. It takes
    // whatever comes next, even text with dashes: "--scene --headless" names a scene "--headless".
    // The view points into argv and copies nothing.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fixed-frame") {
      o.fixedFrame = true;
    } else if (arg == "--uncapped") {
      o.uncapped = true;
    } else if (arg == "--full-detail") {
      o.fullDetail = true;
    } else if (arg == "--mark-first-frame") {
      o.markFirstFrame = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--online") {
      o.online = true;
    } else if (arg == "--haptics-log") {
      o.hapticsLog = true;
    } else if (arg == "--framing") {
      o.framing = true;
    } else if (arg == "--still") {
      o.still = true;
    } else if (arg == "--draw-stats") {
      o.drawStats = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--bot") {
      if (!value(v)) return std::nullopt;
      // Checked here because the start-up code treats an unknown kind as "play", so a typo would
      // quietly run the wrong bot.
      if (v != "play" && v != "idle" && v != "newcomer") {
        error = "--bot takes play, idle or newcomer, got '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.bot = v;
      // Choosing a kind of bot also turns it on: "--bot idle" needs no --autoplay beside it.
      o.autoplay = true;
    } else if (arg == "--levels") {
      // The order matters: if the value is missing, || stops before ParseCount, which would
      // replace the "needs a value" message with one about an empty number.
      if (!value(v) || !ParseCount(arg, v, 1, kMaxLevels, o.levels, error)) return std::nullopt;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseCount(arg, v, 0, kMaxFrames, o.frames, error)) return std::nullopt;
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      // Parsed into a local first, so o.seed stays empty unless a valid seed was given. That keeps
      // "--seed 0", a fixed seed, apart from no seed at all, where start-up draws a random one.
      uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        error = "--seed takes a whole number, got '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--ad-fill") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      // strtof needs terminated text and reports where it stopped: an empty value leaves `end` at
      // the start and "0.5x" leaves it on the x, and both are refused below.
      const std::string text(v);
      o.adFill = std::strtof(text.c_str(), &end);
      // Written so that a NaN, which fails every comparison, is refused too.
      if (end == text.c_str() || *end != '\0' || !(o.adFill >= 0.0f && o.adFill <= 1.0f)) {
        error = "--ad-fill takes a probability from 0 to 1, got '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      // An empty value is a script's unset variable, not a wish for the per-user folder.
      if (v.empty()) {
        error = "--data-dir needs a folder, got an empty value";
        return std::nullopt;
      }
      o.dataDir = v;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (arg == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assets = v;
    } else if (arg == "--level-template") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--level-template needs a template name, e.g. level_01";
        return std::nullopt;
      }
      o.levelTemplate = v;
    } else if (arg == "--dump-guns") {
      if (!value(v)) return std::nullopt;
      o.dumpGuns = v;
    } else if (arg == "--touch-storm") {
      if (!value(v) || !ParseCount(arg, v, 1, kMaxTouchStorm, o.touchStorm, error)) {
        return std::nullopt;
      }
    } else if (arg == "--record" || arg == "--replay") {
      // Both flags take a file under the same rules; `arg` still holds the flag itself, so it
      // names the right one in the error and picks the field to set.
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = std::string(arg) + " needs a file";
        return std::nullopt;
      }
      (arg == "--record" ? o.record : o.replay) = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else {
      error = "unknown option '" + std::string(arg) + "' (try --help)";
      return std::nullopt;
    }
  }
  if (!o.record.empty() && o.touchStorm > 0) {
    error = "--record cannot record a --touch-storm run (the storm holds the attempt count back)";
    return std::nullopt;
  }
  // --bot has no test of its own here because it sets autoplay above.
  if (!o.replay.empty() && (o.autoplay || o.touchStorm > 0 || !o.record.empty())) {
    error =
        "--replay plays the recorded touches: it takes no --autoplay, --bot, --touch-storm "
        "or --record";
    return std::nullopt;
  }
  // A screenshot needs a frame to stop at, so without --frames it is taken after the first. An
  // explicit "--frames 0" is not negative and stays 0.
  if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
  // The headless loop steps by a fixed amount whatever this says; setting it keeps the options in
  // agreement with what runs.
  if (o.headless) o.fixedFrame = true;
  return o;
}

}  // namespace sky::app
