// Level assembly: how many platforms a level type builds, where the special platforms go, how
// the chain is linked, and that the level's own objects wake with currentLevel already set.

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/navigation/OffMeshLink.h"
#include "game/core/GameContext.h"
#include "game/core/Level.h"
#include "game/platforms/Platform.h"
#include "game/screens/HUDPanel.h"

namespace game::testing {
namespace {

// Notes on creation whether the level manager had already published the level.
class LevelProbe : public sky::Component {
 public:
  // Static because the probe is created from a template and the test holds no pointer to it. The
  // value outlives a test, so it has to be cleared before the level under test is built.
  static inline bool sawCurrentLevel = false;
  void Awake() override {
    GameManager* game = GameContext::Of(*this).registeredGame();
    // Read at the moment of waking, and false as well when no game or no level manager is
    // registered. A later probe overwrites the result of an earlier one.
    sawCurrentLevel = game && game->levelManager && game->levelManager->currentLevel;
  }
};

// `named`: the template names its link and entry point, as the game's templates do; the others
// leave them to be found below the platform.
std::string PlatformTemplate(const char* type, bool named = false) {
  // The raw strings leave a quote open on each side of type, and Str joins the parts. Exit at z 20
  // is where the next platform will stand; End at z -4 is the point where a link from the platform
  // before arrives.
  return sky::Str(R"({"name": "P", "components": [
      {"type": "Platform", "platformType": ")",
                  type, R"(", "nextPlatformPoint": ["Exit"])",
                  named ? R"(, "offMeshLink": "Link", "endPoint": "Link/End")" : "", R"(}],
    "children": [{"name": "Exit", "position": [0, 0, 20]},
                 {"name": "Link", "components": [{"type": "OffMeshLink"}],
                  "children": [{"name": "End", "position": [0, 0, -4]}]}]})");
}

std::string LevelTemplate(const char* type, bool swing) {
  // The length of 3 is only a starting value: the tests see it become 2 for Normal, 1 for Boss and
  // a figure taken from the saved level for Random. Seven copies of Plat leave enough to draw
  // from, as each draw removes one.
  return sky::Str(R"({"name": "Level", "components": [{"type": "Level",
      "levelType": ")",
                  type, R"(", "length": 3, "hasSwingPlatform": )", swing ? "true" : "false",
                  R"(, "platform": ["Plat", "Plat", "Plat", "Plat", "Plat", "Plat", "Plat"],
      "swingPlatform": "Swing", "hostagePlatform": "Hostage",
      "hangingHostagePlatform": "Hanging", "doorPlatform": "Door"}],
    "children": [{"name": "Probe", "components": [{"type": "LevelProbe"}]}]})");
}

class AssemblyTest : public CoreWorld {
 protected:
  AssemblyTest() {
    // Comes first because the level templates name this component by its type string.
    sky::ComponentRegistry::Register<LevelProbe>("LevelProbe");
    // The keys are the names by which the level templates refer to their platforms. Only Plat
    // names its link and entry point, so the special platforms cover the search below the
    // platform.
    LoadTemplates({{"Plat", PlatformTemplate("Normal", true)},
                   {"Swing", PlatformTemplate("Hook")},
                   {"Hostage", PlatformTemplate("Hostage")},
                   {"Hanging", PlatformTemplate("HostageHanging")},
                   {"Door", PlatformTemplate("Door")},
                   {"RandomLevel", LevelTemplate("Random", false)},
                   {"BossLevel", LevelTemplate("Boss", true)},
                   {"NormalLevel", LevelTemplate("Normal", false)},
                   {"BonusLevel", LevelTemplate("Bonus", false)},
                   {"CatLevel", LevelTemplate("Cat", false)},
                   {"PisaLevel", LevelTemplate("Pisa", false)},
                   {"EmptyLevel", R"({"name": "Empty", "components": [{"type": "Level",
                       "length": 1, "platform": ["Plat"]}]})"}});
  }

  // Creates the level and runs one step, in which it assembles its platforms. The name must be one
  // of those loaded in the constructor.
  Level* Build(const char* levelTemplate) {
    const sky::Prefab* prefab = sky::AssetDatabase::Instance().FindPrefab(levelTemplate);
    EXPECT_NE(prefab, nullptr);
    Level* level = sky::Instantiate(*prefab)->GetComponent<Level>();
    h.Step();
    return level;
  }

  // The types in chain order, first platform first.
  static std::vector<PlatformType> Types(const Level& level) {
    std::vector<PlatformType> out;
    for (const auto& p : level.platforms) out.push_back(p->platformType);
    return out;
  }
};

TEST_F(AssemblyTest, RandomLevelsFollowTheLevelNumber) {
  using T = PlatformType;
  struct Case {
    int level;
    int built;
    std::vector<T> specials;
  };
  // Every row expects a Hook although the RandomLevel template has hasSwingPlatform off, so for
  // random levels the saved number decides. Level 15 differs from 14 only in the kind of hostage
  // platform.
  const Case cases[] = {
      {14, 4, {T::Hook, T::Hostage}},
      {15, 4, {T::Hook, T::HostageHanging}},
      {19, 4, {T::Hook, T::Door}},
      {24, 5, {T::Hook, T::Hostage, T::HostageHanging}},
      {29, 5, {T::Hook, T::Hostage, T::Door}},
      {34, 6, {T::Hook, T::Hostage, T::HostageHanging}},
      {60, 6, {T::Hook, T::Hostage, T::HostageHanging}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Saved before the build, because the level reads its number while it assembles.
    sky::Preferences::SetInt("Level", c.level);
    Level* level = Build("RandomLevel");
    ASSERT_EQ(level->length, c.built);
    std::vector<T> types = Types(*level);
    ASSERT_EQ(static_cast<int>(types.size()), c.built);
    EXPECT_EQ(types.back(), T::Normal);  // the last position is never special
    // The positions are drawn at random, so each special platform is counted wherever it stands.
    for (T special : c.specials) {
      EXPECT_EQ(std::count(types.begin(), types.end(), special), 1);
    }
    // The rest must be plain: at level 24 five platforms with three specials leave two Normal
    // ones.
    EXPECT_EQ(std::count(types.begin(), types.end(), T::Normal),
              c.built - static_cast<int>(c.specials.size()));
    // The step completes the removal, so the next row does not build beside the old level.
    sky::Destroy(&level->gameObject());
    h.Step();
  }
}

TEST_F(AssemblyTest, PlatformsStandAtTheExitOfTheOneBeforeAndAreLinked) {
  sky::Preferences::SetInt("Level", 30);
  Level* level = Build("RandomLevel");
  ASSERT_EQ(level->platforms.size(), 5u);
  for (size_t i = 0; i < level->platforms.size(); ++i) {
    Platform* p = level->platforms[i].get();
    EXPECT_EQ(p->transform().parent(), &level->transform());
    // Each exit lies 20 ahead of its own platform, so the offsets add up: platform 3 stands at z
    // 60.
    EXPECT_FLOAT_EQ(p->transform().position().z, 20.0f * static_cast<float>(i));
    if (i + 1 == level->platforms.size()) {
      EXPECT_FALSE(p->nextPlatform);
      continue;
    }
    Platform* next = level->platforms[i + 1].get();
    EXPECT_EQ(p->nextPlatform.get(), next);
    EXPECT_EQ(p->offMeshLink->endTransform.get(), next->endPoint.get());
    // The link ends at the next platform's entry point, 4 before its origin: from platform 0 that
    // is 20 - 4 = 16.
    EXPECT_FLOAT_EQ(p->offMeshLink->endPosition().z, 20.0f * static_cast<float>(i + 1) - 4.0f);
  }
}

TEST_F(AssemblyTest, SingleplatformTypesAndPlainLevels) {
  // This template asks for a swing platform, but the only position is also the last one, which is
  // never special.
  Level* boss = Build("BossLevel");
  EXPECT_EQ(boss->length, 1);
  EXPECT_EQ(Types(*boss), std::vector<PlatformType>{PlatformType::Normal});  // no free position

  Level* normal = Build("NormalLevel");
  EXPECT_EQ(normal->length, 2);
  EXPECT_EQ(Types(*normal),
            (std::vector<PlatformType>{PlatformType::Normal, PlatformType::Normal}));
  // Seven entries less the two platforms built.
  EXPECT_EQ(normal->platform.size(), 5u);  // each drawn entry leaves the list

  // Has to exist before the build, or the error logged during it would be missed.
  sky::LogCapture log;
  Level* empty = Build("EmptyLevel");
  EXPECT_TRUE(empty->platforms.empty());
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "nowhere to go"), 1);
}

TEST_F(AssemblyTest, SpecialLevelTypesSwapTheHudLevelBarForTheirCaption) {
  HUDPanel* hud = nullptr;
  // The HUD is given its three objects in the setup callback, ahead of the first level, since the
  // level switches them while it is built.
  MakeManagers([&] {
    sky::GameObject* screen = Screen(Panels::HUDPanel).get();
    hud = screen->AddComponent<HUDPanel>();
    hud->levelBar = h.Create("LevelBar", screen);
    hud->bossLevelTxt = h.Create("BossText", screen);
    hud->bonusLevelTxt = h.Create("BonusText", screen);
  });
  struct Case {
    const char* level;
    int built;
    bool levelBar;
    bool bossCaption;
    bool bonusCaption;
  };
  // Cat levels share the bonus caption, and Pisa keeps the level bar although it too builds a
  // single platform.
  const Case cases[] = {
      {"NormalLevel", 2, true, false, false}, {"BossLevel", 1, false, true, false},
      {"BonusLevel", 1, false, false, true},  {"CatLevel", 1, false, false, true},
      {"PisaLevel", 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The HUD outlives each level, so without this reset the bar switched off by one row would
    // still be off in the next.
    hud->levelBar->SetActive(true);
    hud->bossLevelTxt->SetActive(false);
    hud->bonusLevelTxt->SetActive(false);
    Level* level = Build(c.level);
    EXPECT_EQ(static_cast<int>(level->platforms.size()), c.built);
    EXPECT_EQ(hud->levelBar->activeSelf(), c.levelBar);
    EXPECT_EQ(hud->bossLevelTxt->activeSelf(), c.bossCaption);
    EXPECT_EQ(hud->bonusLevelTxt->activeSelf(), c.bonusCaption);
    sky::Destroy(&level->gameObject());
    h.Step();
  }
}

TEST_F(AssemblyTest, LevelManagerPublishesTheLevelBeforeItsObjectsWake) {
  // Levels built by earlier tests may have left this true.
  LevelProbe::sawCurrentLevel = false;
  // The list is filled in the callback, before the manager picks from it. No step is run before
  // the checks, so the level must already exist when MakeManagers returns.
  MakeManagers([&] { levels->levels = {"NormalLevel", "RandomLevel"}; });
  ASSERT_TRUE(levels->currentLevel);
  EXPECT_EQ(levels->randomIndex, 0);
  EXPECT_TRUE(LevelProbe::sawCurrentLevel);
  EXPECT_EQ(levels->currentLevel->transform().parent(), nullptr);
  EXPECT_EQ(levels->currentLevel->levelType, LevelType::Normal);
  // The level is published and awake before this, but its platforms are there only after a step.
  h.Step();
  EXPECT_EQ(levels->currentLevel->platforms.size(), 2u);
}

TEST_F(AssemblyTest, ListensForTheHudOnlyWhileItLives) {
  // LevelStart is shared by the whole program, so the test compares with the count found here and
  // does not assume zero.
  const int before = HUDPanel::LevelStart.listenerCount();
  Level* level = Build("NormalLevel");
  EXPECT_EQ(HUDPanel::LevelStart.listenerCount(), before + 1);
  sky::Destroy(&level->gameObject());
  // The listener goes with the level's removal, which this step completes. One left behind would
  // be called for a level that no longer exists.
  h.Step();
  EXPECT_EQ(HUDPanel::LevelStart.listenerCount(), before);
}

}  // namespace
}  // namespace game::testing
