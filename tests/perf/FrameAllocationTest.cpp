// The busiest shipped normal level played by the bot: once a level has loaded and its first
// frames have run, no frame of play touches the heap. A failing run names the allocating code.

#include <execinfo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Bootstrap.h"
#include "engine/memory/AllocationCounter.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameManager.h"

namespace {

namespace fs = std::filesystem;

// Frames after a scene load (or a change of game state) that may still allocate: Start calls,
// first layouts, first contacts of a new pair of bodies.
constexpr int kWarmUpFrames = 3;

// Up to this many allocating call stacks are kept for the failure message.
constexpr int kTraces = 4000;
constexpr int kDepth = 16;
struct Trace {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  std::size_t bytes = 0;
  int frame = 0;
};
std::array<Trace, kTraces> g_traces;
int g_traceCount = 0;
int g_frame = 0;

void RecordTrace(std::size_t bytes) {
  if (g_traceCount >= kTraces) return;
  Trace& t = g_traces[g_traceCount++];
  t.depth = backtrace(t.frames.data(), kDepth);
  t.bytes = bytes;
  t.frame = g_frame;
}

std::string DescribeTraces() {
  std::string text;
  for (int i = 0; i < g_traceCount; ++i) {
    const Trace& t = g_traces[i];
    text += "frame " + std::to_string(t.frame) + ": " + std::to_string(t.bytes) + " bytes\n";
    char** names = backtrace_symbols(t.frames.data(), t.depth);
    for (int f = 2; names && f < t.depth; ++f) text += std::string("    ") + names[f] + "\n";
    free(names);
  }
  return text;
}

struct PlayResult {
  int playFrames = 0;        // steady frames of play that were counted
  int allocatingFrames = 0;  // of those, frames that allocated
  int eventFrames = 0;       // of the allocating ones, frames that spawned, destroyed or grabbed
  std::uint64_t allocations = 0;
};

// Plays `frames` frames of `level` with the bot and counts allocations in steady frames of play.
PlayResult Play(const std::string& level, int frames, unsigned seed) {
  const fs::path folder = fs::temp_directory_path() / ("skytether-allocs-" + level);
  fs::remove_all(folder);
  fs::create_directories(folder);
  sky::app::Options options;
  options.headless = true;
  options.fixedFrame = true;
  options.dataDir = folder.string();
  options.seed = seed;
  options.autoplay = true;
  options.offline = true;  // no interstitials between levels
  options.levelTemplate = level;
  std::unique_ptr<sky::Scene> scene = sky::app::StartEngine(options, false);
  PlayResult result;
  if (!scene) return result;
  const bool trace = std::getenv("SKY_ALLOC_TRACE") != nullptr;
  g_traceCount = 0;
  game::GameManager* manager = nullptr;
  game::GameState state = game::GameState::Start;
  int steady = 0;
  for (g_frame = 0; g_frame < frames && !scene->quitRequested(); ++g_frame) {
    // A new game manager means the scene was loaded again; a new state means an event (start,
    // win, loss): either restarts the warm-up.
    game::GameManager* now = game::GameManager::Instance();
    const game::GameState nowState = now ? now->gameState : game::GameState::Start;
    if (now != manager || nowState != state) steady = 0;
    manager = now;
    state = nowState;
    const bool counted = steady >= kWarmUpFrames && game::GameManager::InPlay();
    const game::AutoPlayer* bot = scene->GetSystem<game::AutoPlayer>();
    const int grabs = bot ? bot->grabs() : 0;
    const size_t objects = scene->objectCount();
    if (counted && trace) sky::SetAllocationHook(RecordTrace);
    const std::uint64_t before = sky::ThreadAllocations();
    scene->Frame(1.0 / 60.0);
    const std::uint64_t made = sky::ThreadAllocations() - before;
    sky::SetAllocationHook(nullptr);
    ++steady;
    if (!counted) continue;
    ++result.playFrames;
    result.allocations += made;
    if (made == 0) continue;
    ++result.allocatingFrames;
    if (scene->objectCount() != objects || (bot && bot->grabs() != grabs)) ++result.eventFrames;
  }
  sky::app::StopEngine(std::move(scene));
  fs::remove_all(folder);
  return result;
}

TEST(FrameAllocation, SteadyPlayOfTheBusiestLevelNeverAllocates) {
  const PlayResult r = Play("level_08", 60 * 60, 3);
  std::printf("level_08: %d frames of play, %d allocated (%d spawned, destroyed or grabbed), %llu "
              "allocations\n",
              r.playFrames, r.allocatingFrames, r.eventFrames,
              static_cast<unsigned long long>(r.allocations));
  ASSERT_GT(r.playFrames, 600) << "the bot did not play";
  EXPECT_EQ(r.allocatingFrames, 0) << "set SKY_ALLOC_TRACE=1 to see where\n" << DescribeTraces();
}

}  // namespace
