// The endless phase's Random levels over 50 seeds and every row of the level-number table: each
// assembled chain can be crossed (every platform but the last leads on, its link ends where the
// next platform receives it, and the next platform stands on one of its exit points), and the
// chain ends on a Finish platform that the HUD's level bar takes as its goal, the only island whose
// finish arch stands.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "Bootstrap.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/PanelManager.h"
#include "game/platforms/FinishArch.h"
#include "game/platforms/Platform.h"
#include "game/widgets/LevelSlider.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSeeds = 50;
// Level numbers from each row of the Random table: 4, 5 and 6 platforms, each special set.
constexpr int kLevelNumbers[] = {3, 14, 15, 19, 24, 29, 34, 40};

size_t PlatformsBuilt(int levelNumber) {
  if (levelNumber >= 34) return 6;
  return levelNumber >= 24 ? 5 : 4;
}

game::LevelSlider* HudSlider(game::GameManager& gm) {
  sky::GameObject* hud = gm.panelManager ? gm.panelManager->hudPanel.get() : nullptr;
  sky::Transform* first = hud ? hud->transform().FirstChild() : nullptr;
  return first ? first->gameObject().GetComponent<game::LevelSlider>() : nullptr;
}

// Whether `platform` stands on one of `previous`'s exit points.
bool StandsOnAnExit(const game::Platform& previous, const game::Platform& platform) {
  for (const sky::Ref<sky::Transform>& exit : previous.nextPlatformPoint) {
    if (exit && glm::length(exit->position() - platform.transform().position()) < 1e-3f) {
      return true;
    }
  }
  return false;
}

// Whether a usable link of `previous` (its own, or on a hook platform the last hook's) ends where
// `platform` receives incoming links.
bool LinksTo(const game::Platform& previous, const game::Platform& platform) {
  for (const sky::OffMeshLink* link :
       previous.gameObject().GetComponentsInChildren<sky::OffMeshLink>()) {
    if (link->usable() && link->endTransform.get() == platform.endPoint.get()) return true;
  }
  return false;
}

// How many finish arches of `platform` stand.
int ArchesShown(const game::Platform& platform) {
  int shown = 0;
  for (const game::FinishArch* arch :
       platform.gameObject().GetComponentsInChildren<game::FinishArch>(true)) {
    if (arch->gameObject().activeInHierarchy()) ++shown;
  }
  return shown;
}

TEST(RandomChainTest, EveryAssembledChainCanBeCrossedToItsFinish) {
  const fs::path folder = fs::temp_directory_path() / "skytether-random-chains";
  for (int seed = 0; seed < kSeeds; ++seed) {
    const int levelNumber = kLevelNumbers[seed % std::size(kLevelNumbers)];
    const std::string name = seed % 2 ? "level_random_b" : "level_random_a";
    SCOPED_TRACE(name + " at level " + std::to_string(levelNumber) + ", seed " +
                 std::to_string(seed));
    fs::remove_all(folder);
    fs::create_directories(folder);
    sky::Preferences::Open(folder);
    sky::Preferences::SetInt("Level", levelNumber);
    sky::Preferences::Flush();
    sky::app::Options options;
    options.headless = true;
    options.fixedFrame = true;
    options.dataDir = folder.string();
    options.seed = 1000 + seed;
    options.autoplay = true;
    options.bot = "idle";
    options.levelTemplate = name;
    std::unique_ptr<sky::Scene> scene = sky::app::StartEngine(options, false);
    ASSERT_TRUE(scene);
    for (int frame = 0; frame < 3; ++frame) scene->Frame(1.0 / 60.0);  // the platforms start

    game::GameManager* gm = game::GameContext::Of(*scene).registeredGame();
    ASSERT_TRUE(gm && gm->levelManager && gm->levelManager->currentLevel);
    const game::Level& level = *gm->levelManager->currentLevel;
    const auto& chain = level.platforms;
    ASSERT_EQ(chain.size(), PlatformsBuilt(levelNumber));
    for (size_t i = 0; i < chain.size(); ++i) {
      ASSERT_TRUE(chain[i]) << "platform " << i << " was not built";
    }
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      const game::Platform& from = *chain[i];
      const game::Platform& to = *chain[i + 1];
      SCOPED_TRACE("from " + from.gameObject().name + " to " + to.gameObject().name);
      EXPECT_EQ(from.nextPlatform.get(), &to);
      ASSERT_TRUE(to.endPoint);
      EXPECT_TRUE(LinksTo(from, to));
      EXPECT_EQ(ArchesShown(from), 0) << "a finish arch stands on an island that leads on";
      EXPECT_TRUE(StandsOnAnExit(from, to));
    }
    const game::Platform& last = *chain.back();
    EXPECT_FALSE(last.nextPlatform);
    EXPECT_EQ(ArchesShown(last), 1);
    EXPECT_EQ(last.platformType, game::PlatformType::Finish) << last.gameObject().name;
    game::LevelSlider* slider = HudSlider(*gm);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->target.get(), last.playerTarget.get());
    sky::app::StopEngine(std::move(scene));
  }
  fs::remove_all(folder);
}

}  // namespace
