// Every shipped level template, started from the real game scene: its chain of platforms is
// walkable end to end. The platform the player stands on is cleared by removing its enemies (as
// a won fight would), so the test needs no throwing: what it checks is the content — links,
// nav mesh, exit points, player targets — and the flow from the first platform to the level end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "Bootstrap.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"

namespace {

namespace fs = std::filesystem;

class LevelChainTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("skytether-chain-" + std::to_string(GetParam()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The level manager reads the progression when the scene loads: point it at one template.
    sky::Preferences::Open(folder_);
    sky::Preferences::SetInt("Level", GetParam() + 1);
    sky::Preferences::SetInt("LevelIndex", GetParam());
    sky::Preferences::Flush();
    sky::app::Options options;
    options.headless = true;
    options.fixedFrame = true;
    options.dataDir = folder_.string();
    options.seed = 11 + GetParam();
    options.autoplay = true;
    options.bot = "idle";  // presses the screen buttons only
    // By name: encounter levels sit between these in the list and are played by their own tests.
    options.levelTemplate = TemplateName();
    scene_ = sky::app::StartEngine(options, false);
    ASSERT_TRUE(scene_);
  }
  void TearDown() override {
    sky::app::StopEngine(std::move(scene_));
    fs::remove_all(folder_);
  }

  // The ordinary template under test: level_01 .. level_08.
  static std::string TemplateName() { return "level_0" + std::to_string(GetParam() + 1); }

  // Removes the enemies of the platform the player has reached; returns how many went.
  int ClearArrivedPlatform(game::Level& level, game::Player& player) {
    for (const sky::Ref<game::Platform>& ref : level.platforms) {
      game::Platform* platform = ref.get();
      if (!platform || platform->enemies.empty() || !platform->playerTarget) continue;
      const float d =
          glm::length(player.transform().position() - platform->playerTarget->position());
      if (d > 1.5f) return 0;
      int removed = 0;
      for (sky::Ref<sky::GameObject> enemy : std::vector(platform->enemies)) {
        if (!enemy) continue;
        if (auto* ragdoll = enemy->GetComponent<game::RagdollController>()) {
          ragdoll->GoLimp();  // limp first, as every fatal throw or hit leaves it
          ragdoll->Dead();
          ++removed;
        } else if (auto* animated = enemy->GetComponent<game::Enemy>()) {
          animated->Death(nullptr);
          ++removed;
        }
      }
      return removed;
    }
    return 0;
  }

  fs::path folder_;
  std::unique_ptr<sky::Scene> scene_;
};

TEST_P(LevelChainTest, ThePlayerWalksFromTheFirstPlatformToTheLevelEnd) {
  game::GameManager* gm = game::GameContext::Of(*scene_).registeredGame();
  ASSERT_TRUE(gm && gm->levelManager && gm->levelManager->currentLevel);
  game::Level& level = *gm->levelManager->currentLevel;
  EXPECT_EQ(level.gameObject().name, TemplateName());
  ASSERT_TRUE(level.player);
  int platformsCleared = 0;
  for (int frame = 0; frame < 60 * 120 && gm->gameState != game::GameState::Completed; ++frame) {
    scene_->Frame(1.0 / 60.0);
    gm = game::GameContext::Of(*scene_).registeredGame();
    ASSERT_TRUE(gm);
    ASSERT_NE(gm->gameState, game::GameState::GameOver)
        << "lost on platform " << platformsCleared << " at frame " << frame;
    if (gm->gameState == game::GameState::Play && frame % 10 == 0) {
      if (ClearArrivedPlatform(level, *level.player) > 0) ++platformsCleared;
    }
  }
  EXPECT_EQ(gm->gameState, game::GameState::Completed)
      << "stuck after clearing " << platformsCleared << " of " << level.platforms.size();
  EXPECT_EQ(platformsCleared, static_cast<int>(level.platforms.size()));
  EXPECT_GE(level.platforms.size(), 2u);
  EXPECT_LE(level.platforms.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelChainTest, ::testing::Range(0, 8));

}  // namespace
