// The busiest shipped normal level played by the bot, and the physics steps alone. A failing run
// names the allocating code (SKY_ALLOC_TRACE=1).

#include <execinfo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Bootstrap.h"
#include "engine/memory/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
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

// Frames of play that spawn, destroy, grab, throw or plan a new route still allocate (about one
// frame in fourteen here); every other frame must not. The budget is what the game reaches now,
// so that a new per-frame allocation anywhere in the engine, the game or the bot fails this test.
TEST(FrameAllocation, SteadyPlayOfTheBusiestLevelKeepsItsAllocationBudget) {
  const PlayResult r = Play("level_08", 60 * 60, 3);
  std::printf(
      "level_08: %d frames of play, %d allocated (%d spawned, destroyed or grabbed), %llu "
      "allocations\n",
      r.playFrames, r.allocatingFrames, r.eventFrames,
      static_cast<unsigned long long>(r.allocations));
  ASSERT_GT(r.playFrames, 600) << "the bot did not play";
  EXPECT_LE(r.allocatingFrames * 10, r.playFrames) << "more than one frame in ten allocated\n"
                                                   << DescribeTraces();
  EXPECT_LE(r.allocations * 2, std::uint64_t(r.playFrames) * 3)
      << "more than 1.5 allocations per frame\n"
      << DescribeTraces();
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
