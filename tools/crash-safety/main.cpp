// kill-test: the game killed at any moment loses nothing. Starts the headless bot on one data
// folder again and again, SIGKILLs it after a random delay, and after every kill checks that
//   - prefs.json parses and guns.data reads (through the game's own --dump-guns),
//   - the level, the coin total (but for skins bought) and the owned skins never went down, and
//     no file was reported damaged (a damaged file is moved aside: a left-over copy fails),
//   - the run continued where the save said: its first attempt plays the saved level,
//   - no attempt timed out.
//
//   kill-test --game build/dev/app/skytether --data /tmp/kills [--kills 100] [--seed 1]
//             [--max-delay 0.8]
//
// Delays are drawn from a seeded generator, so a failing series can be run again; the game's own
// seed changes with every start. Exit 0 when every check held, 1 with the failures otherwise.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSkinPrice = 350;  // what the shop charges for a random locked skin

struct Settings {
  std::string game;
  fs::path data;
  int kills = 100;
  unsigned seed = 1;
  double maxDelay = 0.8;  // seconds of real time before the kill
};

// What the save holds between two runs.
struct Save {
  int level = 1;
  int coins = 0;
  int skins = 0;          // owned
  bool hasSkins = false;  // guns.data exists
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `argv` with stdout and stderr sent to files; returns its pid.
pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class KillTest {
 public:
  explicit KillTest(Settings s) : s_(std::move(s)), random_(s_.seed) {}

  int Run() {
    fs::remove_all(s_.data);
    fs::create_directories(s_.data);
    std::uniform_real_distribution<double> delay(0.005, s_.maxDelay);
    Save before;
    for (int kill = 1; kill <= s_.kills; ++kill) {
      const double seconds = delay(random_);
      const std::vector<std::string> lines = RunAndKill(kill, seconds);
      CheckRun(kill, seconds, before, lines);
      std::optional<Save> after = ReadSave(kill);
      if (!after) continue;
      CheckMonotonic(kill, before, *after);
      before = *after;
    }
    std::printf(
        "kill-test: %d kills, %d attempts finished, %d attempts continued a save; "
        "last save: level %d, %d coins, %d skins owned\n",
        s_.kills, attempts_, continued_, before.level, before.coins, before.skins);
    if (before.level <= 1) Fail(0, "the bot never completed a level: the kills test nothing");
    for (const std::string& f : failures_) std::fprintf(stderr, "kill-test: FAIL %s\n", f.c_str());
    return failures_.empty() ? 0 : 1;
  }

 private:
  void Fail(int kill, const std::string& what) {
    failures_.push_back("after kill " + std::to_string(kill) + ": " + what);
  }

  std::vector<std::string> RunAndKill(int kill, double seconds) {
    const fs::path out = s_.data.parent_path() / (s_.data.filename().string() + ".out");
    const fs::path err = s_.data.parent_path() / (s_.data.filename().string() + ".err");
    // Every third run offline: no ads, so the level-complete screen takes its other path.
    std::vector<std::string> args = {s_.game,
                                     "--headless",
                                     "--autoplay",
                                     "--levels",
                                     "100000",
                                     "--seed",
                                     std::to_string(s_.seed * 100000u + unsigned(kill)),
                                     "--data-dir",
                                     s_.data.string(),
                                     kill % 3 ? "--online" : "--offline"};
    const pid_t pid = Start(args, out, err);
    if (pid < 0) {
      Fail(kill, "cannot start " + s_.game);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    if (!WIFSIGNALED(status)) {
      Fail(kill, "the game ended by itself before the kill (status " + std::to_string(status) +
                     "):\n" + ReadAll(err));
    }
    std::vector<std::string> lines;
    std::istringstream text(ReadAll(out));
    for (std::string line; std::getline(text, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  void CheckRun(int kill, double seconds, const Save& before,
                const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const nlohmann::json attempt = nlohmann::json::parse(lines[i], nullptr, false);
      if (!attempt.is_object() || !attempt.contains("level")) {
        // The kill may cut the last line short; any other bad line is a fault.
        if (i + 1 < lines.size()) Fail(kill, "an attempt line that is not JSON: " + lines[i]);
        continue;
      }
      ++attempts_;
      if (attempt.value("result", "") == "timeout") {
        Fail(kill,
             "an attempt timed out " + std::to_string(seconds) + " s into the run: " + lines[i]);
      }
      if (i == 0) {
        ++continued_;
        if (attempt["level"] != before.level) {
          Fail(kill, "the restart played level " + attempt["level"].dump() +
                         " but the save said level " + std::to_string(before.level));
        }
      }
    }
  }

  std::optional<Save> ReadSave(int kill) {
    Save save;
    for (const auto& e : fs::directory_iterator(s_.data)) {
      const std::string name = e.path().filename().string();
      if (name.find(".damaged-") != std::string::npos) {
        Fail(kill, "a file was found damaged and moved aside: " + name);
        fs::remove(e.path());
      }
    }
    const fs::path prefs = s_.data / "prefs.json";
    if (fs::exists(prefs)) {
      const nlohmann::json doc = nlohmann::json::parse(ReadAll(prefs), nullptr, false);
      if (!doc.is_object() || !doc.contains("ints") || !doc["ints"].is_object()) {
        Fail(kill, "prefs.json does not parse as the store's document:\n" + ReadAll(prefs));
        return std::nullopt;
      }
      const nlohmann::json& ints = doc["ints"];
      save.level = ints.value("Level", 1);
      save.coins = ints.value("Coin", 0);
    }
    const fs::path guns = s_.data / "guns.data";
    if (fs::exists(guns)) {
      save.hasSkins = true;
      const fs::path out = s_.data.parent_path() / (s_.data.filename().string() + ".guns");
      const fs::path err = out.string() + ".err";
      const pid_t pid = Start({s_.game, "--dump-guns", guns.string()}, out, err);
      const int status = pid < 0 ? -1 : Wait(pid);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail(kill, "--dump-guns cannot read guns.data: " + ReadAll(err));
        return std::nullopt;
      }
      std::istringstream text(ReadAll(out));
      for (std::string line; std::getline(text, line);) {
        save.skins += line.find("\"unlocked\":true") != std::string::npos;
      }
    }
    return save;
  }

  void CheckMonotonic(int kill, const Save& before, const Save& after) {
    if (after.level < before.level) {
      Fail(kill, "the level went down from " + std::to_string(before.level) + " to " +
                     std::to_string(after.level));
    }
    // Coins only go out for a skin bought in the shop, which the owned skins then show.
    const int bought = std::max(after.skins - before.skins, 0);
    if (after.coins + bought * kSkinPrice < before.coins) {
      Fail(kill, "the coins went down from " + std::to_string(before.coins) + " to " +
                     std::to_string(after.coins) + " with " + std::to_string(bought) +
                     " skins more");
    }
    if (before.hasSkins && !after.hasSkins) Fail(kill, "guns.data is gone");
    if (after.skins < before.skins) {
      Fail(kill, "the owned skins went down from " + std::to_string(before.skins) + " to " +
                     std::to_string(after.skins));
    }
  }

  Settings s_;
  std::mt19937 random_;
  std::vector<std::string> failures_;
  int attempts_ = 0;
  int continued_ = 0;
};

std::optional<Settings> Parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--game") {
      s.game = value;
    } else if (flag == "--data") {
      s.data = fs::absolute(value);
    } else if (flag == "--kills") {
      s.kills = std::atoi(value.c_str());
    } else if (flag == "--seed") {
      s.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (flag == "--max-delay") {
      s.maxDelay = std::atof(value.c_str());
    } else {
      return std::nullopt;
    }
  }
  if (s.game.empty() || s.data.empty() || s.kills < 1 || !(s.maxDelay > 0.005)) return std::nullopt;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Settings> settings = Parse(argc, argv);
  if (!settings) {
    std::fprintf(stderr,
                 "usage: kill-test --game SKYTETHER --data DIR [--kills N] [--seed S] "
                 "[--max-delay SECONDS]\n");
    return 2;
  }
  return KillTest(*settings).Run();
}
