// Environments: which scenery a scene load chooses, how the stored progress advances and
// unlocks, what a special level shows, and the home screen's level bar.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/UIEnvironment.h"
#include "game/progression/UIStage.h"
#include "support/SceneHarness.h"

namespace game {
namespace {

using Environment = EnvironmentManager::Environment;

// Sets up a manager with recognisable environments and a render system without a device, so the
// chosen sky and fog can be read back from the settings.
class EnvironmentsTest : public ::testing::Test {
 protected:
  EnvironmentsTest() {
    // Preferences outlive a single test, so they are cleared here before anything reads them and
    // again in the destructor for whatever runs next.
    sky::Preferences::DeleteAll();
    render = &h.scene().AddSystem<sky::RenderSystem>(
        sky::Renderer::Create({.device = sky::RenderDevice::None}));
  }
  ~EnvironmentsTest() override { sky::Preferences::DeleteAll(); }

  // A manager with `count` normal environments, each with a landscape and its own fog colour;
  // made while its object is hidden, so nothing is chosen before the test's preferences.
  EnvironmentManager* Make(int count) {
    // The numbers are derived from the index, so the settings reveal which environment was
    // applied: index 2 gives a fog from 12 to 102 and a red part of 0.2.
    sky::GameObject* object = h.Create("GameManager");
    object->SetActive(false);
    manager = object->AddComponent<EnvironmentManager>();
    for (int i = 0; i < count; ++i) {
      Environment e;
      e.mesh = Landscape("Env" + std::to_string(i));
      e.fog = glm::vec4(0.1f * static_cast<float>(i), 0.2f, 0.3f, 1.0f);
      e.skyTop = glm::vec4(0.0f, 0.0f, 0.1f * static_cast<float>(i), 1.0f);
      e.frame = "Platform/Frame";
      e.frameColor = glm::vec4(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f);
      e.fogStartDistance = 10.0f + static_cast<float>(i);
      e.fogEndDistance = 100.0f + static_cast<float>(i);
      manager->environments.push_back(e);
    }
    // Boss and bonus consist of a landscape alone, while the cat and Pisa environments also carry
    // a fog distance of their own. The special-level test depends on this difference.
    manager->bossEnvironment = Landscape("Boss");
    manager->bonusEnvironment = Landscape("Bonus");
    manager->catEnvironment.mesh = Landscape("Cat");
    manager->catEnvironment.fog = glm::vec4(1.0f, 0.8f, 0.9f, 1.0f);
    manager->catEnvironment.fogEndDistance = 77.0f;
    manager->pisaEnvironment.mesh = Landscape("Pisa");
    manager->pisaEnvironment.fogEndDistance = 66.0f;
    return manager;
  }
  // Landscapes begin hidden and are recorded, so one that Shown() reports must have been switched
  // on by the manager.
  sky::GameObject* Landscape(const std::string& name) {
    sky::GameObject* landscape = h.Create(name);
    landscape->SetActive(false);
    landscapes.push_back(landscape);
    return landscape;
  }
  // The names of the landscapes shown.
  std::set<std::string> Shown() const {
    // Returned as a set, so a single comparison catches a landscape that is missing as well as one
    // left on by mistake.
    std::set<std::string> names;
    for (sky::GameObject* l : landscapes) {
      if (l->activeSelf()) names.insert(l->name);
    }
    return names;
  }
  // The preferences must be written before the object is activated, since activation is when the
  // manager reads them and chooses. Hiding the object and calling this again makes it choose
  // afresh.
  void Load(int level, int stored) {
    sky::Preferences::SetInt("Level", level);
    sky::Preferences::SetInt("Environment", stored);
    manager->gameObject().SetActive(true);
  }

  sky::testing::SceneHarness h;
  sky::RenderSystem* render = nullptr;
  EnvironmentManager* manager = nullptr;
  std::vector<sky::GameObject*> landscapes;
};

// The limit is ten levels for each environment in the list. With three, level 30 still uses the
// stored one and level 31 draws at random; with four, the change comes after level 40.
TEST_F(EnvironmentsTest, StoredEnvironmentUpToTenLevelsEachThenARandomOne) {
  struct Case {
    int count, level, stored;
    bool random;
  };
  const Case cases[] = {{3, 1, 0, false},  {3, 30, 1, false}, {3, 31, 1, true},
                        {4, 40, 3, false}, {4, 41, 2, true},  {1, 500, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " environments, level " << c.level);
    std::set<int> chosen;
    for (int load = 0; load < 40; ++load) {
      // Seeded before Load(), where the draw happens. The seeds run from 1 to 40, so the set of
      // results is the same on each run.
      sky::Random::InitState(static_cast<uint32_t>(load + 1));
      // Landscapes of earlier loads are dropped from the record, leaving Shown() to report on the
      // current manager alone.
      EnvironmentsTest::landscapes.clear();
      Make(c.count);
      Load(c.level, c.stored);
      chosen.insert(manager->environmentIndex);
      EXPECT_EQ(Shown(), std::set<std::string>{"Env" + std::to_string(manager->environmentIndex)});
      manager->gameObject().SetActive(false);
    }
    if (c.random) {
      // Forty draws have to hit the whole list. With one environment this only asks that 0 comes
      // up, and level 500 must not lead outside the list.
      EXPECT_EQ(static_cast<int>(chosen.size()), c.count) << "every environment comes up";
    } else {
      EXPECT_EQ(chosen, std::set<int>{c.stored});
    }
  }
}

TEST_F(EnvironmentsTest, AppliesSkyFogAndFrameTint) {
  sky::MaterialLibrary& materials = render->renderer().Materials();
  sky::Material frameMaterial;
  frameMaterial.name = "Platform/Frame";
  // Defined before the load, because the tint is applied to the material found under this name.
  materials.Define(frameMaterial);
  Make(3);
  // Level 5 lies within the first 30, so the stored index 2 is used and the expected values below
  // are those of the third environment.
  Load(5, 2);
  const sky::RenderSettings& s = render->settings();
  EXPECT_FLOAT_EQ(s.fogColor.x, 0.2f);
  EXPECT_FLOAT_EQ(s.skyTop.z, 0.2f);
  EXPECT_FLOAT_EQ(s.fogStart, 12.0f);
  EXPECT_FLOAT_EQ(s.fogEnd, 102.0f);
  const sky::Material* frame = materials.Get(materials.Find("Platform/Frame"));
  ASSERT_TRUE(frame);
  EXPECT_FLOAT_EQ(frame->color.x, 0.2f) << "the shared frame material carries the tint";
}

// An index outside the list goes to the nearer end: 7 with three environments becomes 2, and -4
// becomes 0.
TEST_F(EnvironmentsTest, DamagedStoredPositionFallsBackInsideTheList) {
  Make(3);
  Load(5, 7);
  EXPECT_EQ(manager->environmentIndex, 2);
  manager->gameObject().SetActive(false);
  Load(5, -4);
  EXPECT_EQ(manager->environmentIndex, 0);
}

// The stored index rises by one per call and then stays at the last. From 0 with four environments
// it reads 1, 2, 3, 3, and the unlocked flag appears on the third call, not on the extra one.
TEST_F(EnvironmentsTest, AdvancesOnePerCallUntilTheLastThenUnlocks) {
  struct Case {
    int count, stored;
    std::vector<int> after;  // "Environment" after each advance
  };
  // The single-environment case is already at the end, so its first call unlocks without moving
  // the index.
  const Case cases[] = {{2, 0, {1, 1, 1}}, {4, 0, {1, 2, 3, 3}}, {4, 2, {3, 3}}, {1, 0, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " environments from " << c.stored);
    // Without this the unlocked flag of the previous case would still be stored and the early
    // checks for 0 would fail.
    sky::Preferences::DeleteAll();
    Make(c.count);
    Load(1, c.stored);
    for (size_t i = 0; i < c.after.size(); ++i) {
      manager->ChangeEnvironment();
      EXPECT_EQ(sky::Preferences::GetInt("Environment"), c.after[i]) << "advance " << i + 1;
      const bool last = c.after[i] == c.count - 1;
      EXPECT_EQ(sky::Preferences::GetInt("EnvironmentUnlocked"), last ? 1 : 0);
      EXPECT_EQ(manager->CheckEnvironmentsUnlocked(), last);
    }
    manager->gameObject().SetActive(false);
  }
}

TEST_F(EnvironmentsTest, SpecialLevelsShowTheirLandscapeAndKeepTheSky) {
  struct Case {
    LevelType type;
    const char* shown;
    float fogEnd;  // 101: the normal environment's fog stays
  };
  const Case cases[] = {{LevelType::Boss, "Boss", 101.0f},
                        {LevelType::Bonus, "Bonus", 101.0f},
                        {LevelType::Cat, "Cat", 77.0f},
                        {LevelType::Pisa, "Pisa", 66.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    landscapes.clear();
    Make(2);
    // Stored index 1 gives the normal fog end of 101, which tells a kept fog from a replaced one.
    Load(3, 1);
    const glm::vec3 sky = render->settings().skyTop;
    manager->EnableSpecialEnvironment(c.type);
    // Equality also proves that the normal landscape shown by the load has been hidden.
    EXPECT_EQ(Shown(), std::set<std::string>{c.shown});
    EXPECT_FLOAT_EQ(render->settings().fogEnd, c.fogEnd);
    EXPECT_EQ(render->settings().skyTop, sky);
    EXPECT_EQ(manager->levelType, c.type);
    manager->gameObject().SetActive(false);
  }
}

// The argument is an offset from the current index. From index 1, an offset of 1 gives environment
// 2, and an offset of 2 would pass the end and so gives the current one back.
TEST_F(EnvironmentsTest, NextEnvironmentIsTheCurrentOneAtTheEnd) {
  Make(3);
  Load(1, 1);
  EXPECT_EQ(manager->GetEnvironment(0), &manager->environments[1]);
  EXPECT_EQ(manager->GetEnvironment(1), &manager->environments[2]);
  EXPECT_EQ(manager->GetEnvironment(2), &manager->environments[1]);
}

// The level bar on its own: five markers, read 0.2 s after it is shown.
class LevelBarTest : public EnvironmentsTest {
 protected:
  // The bar stays hidden until the level is stored and its five markers are attached, because it
  // reads them after being shown. Stepping 0.25 seconds gets past its delay.
  void Show(int level) {
    sky::Preferences::SetInt("Level", level);
    sky::GameObject* bar = h.Create("Bar");
    bar->SetActive(false);
    ui = bar->AddComponent<UIEnvironment>();
    stages.clear();
    for (int i = 0; i < 5; ++i) {
      sky::GameObject* marker = h.Create("Stage" + std::to_string(i), bar);
      // The ordinary size, which a special marker has to change and the others have to keep.
      marker->AddComponent<sky::RectTransform>()->sizeDelta = glm::vec2(50.0f, 90.0f);
      UIStage* stage = marker->AddComponent<UIStage>();
      stage->active = h.Create("Active", marker);
      stage->marked = h.Create("Marked", marker);
      stage->icon = h.Create("Icon", marker);
      // Hidden beforehand, so an icon that shows has been switched on by the bar.
      stage->icon->SetActive(false);
      stage->levelTxt = h.Create("Label", marker)->AddComponent<sky::UIText>();
      ui->stages.push_back(marker);
      stages.push_back(stage);
    }
    bar->SetActive(true);
    h.StepSeconds(0.25);
  }
  std::string Label(int i) const { return stages[static_cast<size_t>(i)]->levelTxt->text; }

  UIEnvironment* ui = nullptr;
  std::vector<UIStage*> stages;
};

// Levels come in blocks of five. Level 7 belongs to the block from 6 to 10, so the first marker
// reads 6 and the second is current; level 10 is still in that block, and level 11 begins the
// next.
TEST_F(LevelBarTest, MarkersShowTheBlockOfTheCurrentLevel) {
  struct Case {
    int level, first, active;  // the first marker's level, the current marker (0-based)
  };
  const Case cases[] = {{7, 6, 1}, {10, 6, 4}, {1, 1, 0}, {5, 1, 4}, {11, 11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    Show(c.level);
    EXPECT_EQ(ui->stage, 5);
    for (int i = 0; i < 5; ++i) {
      UIStage& s = *stages[static_cast<size_t>(i)];
      EXPECT_EQ(Label(i), "LEVEL " + std::to_string(c.first + i));
      // Markers before the current one are marked as passed, and the current one is active instead
      // of marked. Those after it are neither.
      EXPECT_EQ(s.marked->activeSelf(), i < c.active) << i;
      EXPECT_EQ(s.active->activeSelf(), i == c.active) << i;
      EXPECT_EQ(s.gameObject().transform().localScale().x, i == c.active ? 1.25f : 1.0f) << i;
      // The last two markers of a block are the special ones whichever level is current, for
      // example levels 9 and 10 in the block that begins at 6.
      const bool special = i >= 3;
      EXPECT_EQ(s.icon->activeSelf(), special) << i;
      EXPECT_EQ(s.GetComponent<sky::RectTransform>()->sizeDelta,
                special ? glm::vec2(35.0f, 130.0f) : glm::vec2(50.0f, 90.0f));
    }
  }
}

}  // namespace
}  // namespace game
