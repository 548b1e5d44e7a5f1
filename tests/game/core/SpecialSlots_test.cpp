// A Random level whose special platform slots are empty or name no template: one error line per
// such slot naming the level and the slot, and a chain without a hole where it would have stood.

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "engine/core/Log.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/core/Level.h"
#include "game/platforms/Platform.h"

namespace game::testing {
namespace {

constexpr const char* kPlatform = R"({"name": "Plat", "components": [{"type": "Platform",
    "nextPlatformPoint": ["Exit"], "offMeshLink": "Link", "endPoint": "Link/End"}],
  "children": [{"name": "Exit", "position": [0, 0, 20]},
               {"name": "Link", "components": [{"type": "OffMeshLink"}],
                "children": [{"name": "End", "position": [0, 0, -4]}]}]})";

class SpecialSlotsTest : public CoreWorld {
 protected:
  SpecialSlotsTest() {
    LoadTemplates({
        {"Plat", kPlatform},
        {"Swing", R"({"name": "Swing", "components": [{"type": "Platform", "platformType": "Hook",
            "nextPlatformPoint": ["Exit"]}], "children": [{"name": "Exit", "position": [0, 0, 20]},
            {"name": "Link", "components": [{"type": "OffMeshLink"}],
             "children": [{"name": "End"}]}]})"},
        // Level 20 wants a swing and a door platform; the door slot is empty, the hostage slot
        // (not wanted at this level) names a template that does not exist.
        {"RandomLevel", R"({"name": "RandomLevel", "components": [{"type": "Level",
            "levelType": "Random", "platform": ["Plat", "Plat", "Plat", "Plat"],
            "swingPlatform": "Swing", "hostagePlatform": "NoSuchPlatform",
            "doorPlatform": ""}]})"},
        {"NoSwingLevel", R"({"name": "NoSwingLevel", "components": [{"type": "Level",
            "levelType": "Random", "platform": ["Plat", "Plat", "Plat", "Plat"],
            "swingPlatform": "Gone", "doorPlatform": ""}]})"},
    });
  }

  Level* Build(const char* name) {
    Level* level =
        sky::Instantiate(*sky::AssetDatabase::Instance().FindPrefab(name))->GetComponent<Level>();
    h.Step();
    return level;
  }

  // Every platform but the last leads on to the next one's entry.
  static void ExpectNoHole(const Level& level) {
    for (size_t i = 0; i + 1 < level.platforms.size(); ++i) {
      const Platform* p = level.platforms[i].get();
      const Platform* next = level.platforms[i + 1].get();
      EXPECT_EQ(p->nextPlatform.get(), next);
      ASSERT_TRUE(p->offMeshLink);
      EXPECT_EQ(p->offMeshLink->endTransform.get(), next->endPoint.get()) << "position " << i;
    }
  }
};

TEST_F(SpecialSlotsTest, AnEmptySlotIsLeftOutWithOneErrorAndOrdinaryPlatformsFillTheChain) {
  sky::Preferences::SetInt("Level", 20);
  sky::LogCapture log;
  Level* level = Build("RandomLevel");
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "special platform slot"), 1) << "unwanted slots pass";
  EXPECT_EQ(log.Count(sky::LogLevel::Error,
                      "\"RandomLevel\": the special platform slot doorPlatform "
                      "names the template \"\""),
            1);
  ASSERT_EQ(level->platforms.size(), 4u);
  int swings = 0;
  for (const auto& p : level->platforms) swings += p->platformType == PlatformType::Hook;
  EXPECT_EQ(swings, 1);
  EXPECT_NE(level->platforms.back()->platformType, PlatformType::Hook);
  ExpectNoHole(*level);
}

TEST_F(SpecialSlotsTest, WithEverySlotMissingTheLevelIsBuiltFromOrdinaryPlatforms) {
  sky::Preferences::SetInt("Level", 20);
  sky::LogCapture log;
  Level* level = Build("NoSwingLevel");
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "slot swingPlatform names the template \"Gone\""), 1);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "slot doorPlatform"), 1);
  ASSERT_EQ(level->platforms.size(), 4u);
  for (const auto& p : level->platforms) EXPECT_EQ(p->platformType, PlatformType::Normal);
  ExpectNoHole(*level);
}

}  // namespace
}  // namespace game::testing
