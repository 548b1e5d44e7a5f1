// The busiest shipped levels played by the bot, and the physics steps alone. A failing run names
// the allocating code; SKY_ALLOC_TRACE=1 prints the allocating call stacks of a passing run too.

#include <cxxabi.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Bootstrap.h"
#include "engine/memory/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameContext.h"

namespace {

namespace fs = std::filesystem;

// Up to this many allocating call stacks are kept for the failure message.
constexpr int kTraces = 8000;
constexpr int kDepth = 28;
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

// "binary(_ZN3sky...+0x1f) [0x...]" -> the demangled function name.
std::string FunctionName(const char* symbol) {
  std::string text = symbol;
  const size_t open = text.find('(');
  const size_t plus = text.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  free(plain);
  return name;
}

// Whether the allocation was made by the bot's own code: the innermost named function below the
// allocator and the standard library is the bot's. Engine work that a bot query merely runs
// first (a pending layout, a physics flush) counts as the engine's.
bool BotAllocated(const Trace& t) {
  char** names = backtrace_symbols(t.frames.data(), t.depth);
  bool bot = false;
  for (int f = 2; names && f < t.depth; ++f) {
    const std::string name = FunctionName(names[f]);
    const bool plumbing = name.starts_with("operator new") || name.starts_with("std::") ||
                          name.starts_with("__gnu_cxx::") ||
                          name.find("(+0x") != std::string::npos || name == "malloc";
    if (plumbing) continue;
    bot = name.starts_with("game::AutoPlayer") || name.starts_with("game::Bot") ||
          name.starts_with("game::bot::");
    break;
  }
  free(names);
  return bot;
}

int BotAllocations() {
  int count = 0;
  for (int i = 0; i < g_traceCount; ++i) count += BotAllocated(g_traces[i]) ? 1 : 0;
  return count;
}

// The allocating call stacks, alike ones merged, most frequent first.
std::string DescribeTraces() {
  struct Site {
    int allocations = 0;
    int firstFrame = 0;
    std::size_t bytes = 0;
  };
  std::map<std::string, Site> sites;
  for (int i = 0; i < g_traceCount; ++i) {
    const Trace& t = g_traces[i];
    char** names = backtrace_symbols(t.frames.data(), t.depth);
    std::string stack;
    for (int f = 2; names && f < t.depth; ++f) stack += "    " + FunctionName(names[f]) + "\n";
    free(names);
    Site& site = sites[stack];
    if (site.allocations++ == 0) site.firstFrame = t.frame;
    site.bytes += t.bytes;
  }
  std::vector<std::pair<std::string, Site>> sorted(sites.begin(), sites.end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second.allocations > b.second.allocations;
  });
  std::string text;
  for (const auto& [stack, site] : sorted) {
    text += std::to_string(site.allocations) + " allocations (" + std::to_string(site.bytes) +
            " bytes), first in frame " + std::to_string(site.firstFrame) + ":\n" + stack;
  }
  return text;
}

struct PlayResult {
  int playFrames = 0;        // frames of play that were counted
  int allocatingFrames = 0;  // of those, frames that allocated
  int spawnFrames = 0;       // of the allocating ones, frames that spawned, destroyed or grabbed
  std::uint64_t allocations = 0;
};

// Plays `frames` frames of `level` with the bot and counts allocations in the frames of play,
// keeping their call stacks. A frame counts as the headless summary counts it: in play as it
// begins and as it ends, so the HUD's start of the level and the first frame after any change
// of state count too. A level load may allocate: it happens before play begins.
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
  g_traceCount = 0;
  // The bot's touch-down count before the previous frame: a touch it puts down in one frame
  // lands (a grab, a rope thrown) in the next.
  int downsEarlier = 0;
  for (g_frame = 0; g_frame < frames && !scene->quitRequested(); ++g_frame) {
    const bool inPlay = game::GameContext::Of(*scene).InPlay();
    const size_t objects = scene->objectCount();
    const game::AutoPlayer* bot = scene->GetSystem<game::AutoPlayer>();
    const int downs = bot ? bot->touchDowns() : 0;
    const int downsBefore = downsEarlier;
    downsEarlier = downs;
    const int tracesBefore = g_traceCount;
    if (inPlay) sky::SetAllocationHook(RecordTrace);
    const std::uint64_t before = sky::ThreadAllocations();
    scene->Frame(1.0 / 60.0);
    const std::uint64_t made = sky::ThreadAllocations() - before;
    sky::SetAllocationHook(nullptr);
    if (!inPlay) continue;
    // A frame that left play (a win, a loss, a reload) belongs to the screens that follow.
    if (!game::GameContext::Of(*scene).InPlay()) {
      g_traceCount = tracesBefore;
      continue;
    }
    ++result.playFrames;
    result.allocations += made;
    if (made == 0) continue;
    ++result.allocatingFrames;
    const bool grabbed = bot && bot->touchDowns() != downsBefore;
    if (scene->objectCount() == objects && !grabbed) continue;
    ++result.spawnFrames;
  }
  sky::app::StopEngine(std::move(scene));
  fs::remove_all(folder);
  return result;
}

// A level the bot plays, and what its frames of play may still allocate.
struct LevelCase {
  std::string level;
  int allocatingFrames = 0;       // budget of frames of play that allocate
  std::uint64_t allocations = 0;  // budget of allocations over the whole play
  const char* stillAllocates = "";
};

// The busiest shipped levels played by the bot: level_21 (the gauntlet, crowd and bastion pools
// with the door, swing, pole and hanging-hostage platforms) and level_08, then one level of each
// encounter family. No frame of play may allocate, the first ones included (the HUD's start of
// the level, the taps hint's first pass): throws, replans, crossfades, sweeps, contacts, the ad
// SDK's retries and the bot's scans included, and so are the frames that spawn or destroy
// (deaths, loose armour, coins, puffs: parked bodies and pooled effects), wake a crowd of
// sleeping bodies or land a grab. A level whose game code still allocates has a budget a little
// above what it does now, and names the code; the bot's own allocations are held at zero on
// every level. The message of a failure names the allocating code.
TEST(FrameAllocation, PlayOfTheBusiestLevelsDoesNotAllocate) {
  std::vector<LevelCase> cases = {
      {"level_21"},
      {"level_08"},
      {"boss_level_01", 44, 2200,
       "the boss's minions, whole ragdoll enemies copied in play (their animators bound, their "
       "death bodies and effects made in their Start)"},
      {"bonus_level_01"},
      {"level_duel_01"},
      {"level_duel_02"},
      {"level_duel_03"},
      {"level_door_gate"},
      {"level_cat_garden"},
      {"level_tower_ring"},
      {"level_15"},
  };
  // SKY_ALLOC_LEVELS=a,b,... plays those templates instead (finding what another level allocates).
  if (const char* levels = std::getenv("SKY_ALLOC_LEVELS")) {
    cases.clear();
    std::stringstream list(levels);
    for (std::string name; std::getline(list, name, ',');) cases.push_back({name});
  }
  const bool trace = std::getenv("SKY_ALLOC_TRACE") != nullptr;
  for (const LevelCase& c : cases) {
    // Traced every time (a stack per allocation in play is cheap): the pools are the process's,
    // so a second run would not allocate where the first did.
    const PlayResult r = Play(c.level, 60 * 60, 3);
    const int bot = BotAllocations();
    std::printf(
        "%s: %d frames of play, %d allocated (%d spawned, destroyed or grabbed), %llu allocations "
        "(%.2f per frame), %d by the bot\n",
        c.level.c_str(), r.playFrames, r.allocatingFrames, r.spawnFrames,
        static_cast<unsigned long long>(r.allocations),
        r.playFrames ? double(r.allocations) / r.playFrames : 0.0, bot);
    ASSERT_GT(r.playFrames, 600) << c.level << ": the bot did not play";
    if (trace) std::printf("%s", DescribeTraces().c_str());
    const bool within = r.allocatingFrames <= c.allocatingFrames && r.allocations <= c.allocations;
    EXPECT_TRUE(within) << c.level << ": " << r.allocatingFrames << " frames of play allocated "
                        << r.allocations << " times (budget " << c.allocatingFrames << " and "
                        << c.allocations << "; still allocating: " << c.stillAllocates << ")\n"
                        << DescribeTraces();
    EXPECT_EQ(bot, 0) << c.level << ": the bot's own code allocated in play\n" << DescribeTraces();
  }
}

// The physics steps alone, strictly: bodies thrown up and landing on a floor again and again,
// contacts beginning and ending (the contact tracker's sort, the event lists), a ray from every
// body each step (the closest hit). Once warm, a step and its queries never reach the heap.
TEST(FrameAllocation, PhysicsStepsAndRaysDoNotAllocateOnceWarm) {
  sky::PhysicsWorld world;
  sky::ShapeDef floor;
  floor.halfExtents = glm::vec3(10.0f, 0.5f, 10.0f);
  floor.local.position = glm::vec3(0.0f, -0.5f, 0.0f);
  world.CreateShape({}, floor);
  std::vector<sky::BodyId> bodies;
  for (int i = 0; i < 24; ++i) {
    sky::BodyDef def;
    def.pose.position = glm::vec3((i % 6) - 2.5f, 1.0f + (i / 6) * 1.5f, 0.3f * (i % 3));
    const sky::BodyId body = world.CreateBody(def);
    sky::ShapeDef shape;
    shape.type = i % 2 ? sky::ShapeType::Capsule : sky::ShapeType::Sphere;
    shape.radius = 0.25f;
    shape.height = 1.0f;
    world.CreateShape(body, shape);
    bodies.push_back(body);
  }
  auto run = [&](int steps) {
    for (int s = 0; s < steps; ++s) {
      // Every body thrown up every 50 steps, back onto the floor: they land faster than the
      // continuous sweep's threshold, and the broadphase moves them between its sets.
      if (s % 50 == 0) {
        const float side = (s / 50) % 2 ? 1.5f : -1.5f;
        for (sky::BodyId body : bodies) world.SetLinearVelocity(body, glm::vec3(side, 14.0f, 0.0f));
      }
      world.Step(1.0f / 50.0f);
      for (sky::BodyId body : bodies) {
        sky::ShapeHit hit;
        world.Raycast(world.GetPose(body).position, glm::vec3(0, -1, 0), 5.0f, {}, &hit);
      }
    }
  };
  run(600);  // warm: pools and lists reach their high water
  const std::uint64_t before = sky::ThreadAllocations();
  run(600);
  EXPECT_EQ(sky::ThreadAllocations() - before, 0u);
}

}  // namespace
