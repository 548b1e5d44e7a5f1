// Which level template each session plays, what SaveLevel writes, and the start-up steps that
// read the progression: the level-up return to the home screen and the rating prompt.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/Level.h"

namespace game::testing {
namespace {

// Level templates with nothing to build, so a spawned level only tells which template it is.
class ProgressionTest : public CoreWorld {
 protected:
  ProgressionTest() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10",
                             "L11", "B0", "B1", "X0"}) {
      files.emplace_back(
          name, sky::Str(R"({"name": ")", name, R"(", "components": [{"type": "Level"}]})"));
    }
    LoadTemplates(files);
  }

  // The level manager of a freshly loaded scene: its creation step spawns this session's level.
  LevelManager* SpawnScene(int templates = 5, int step = 10) {
    sky::GameObject* object = h.Create("Levels");
    object->SetActive(false);
    auto* m = object->AddComponent<LevelManager>();
    for (int i = 0; i < templates; ++i) m->levels.emplace_back(sky::Str("L", i));
    m->bossLevels = {"B0", "B1"};
    m->bonusLevels = {"X0"};
    m->hasBossLevel = m->hasBonusLevel = true;
    m->bonusLevelStep = step;
    object->SetActive(true);
    return m;
  }
};

TEST_F(ProgressionTest, FiveTemplatesStepTenFromFreshPreferences) {
  sky::Random::InitState(7);
  struct SessionCase {
    int session;
    const char* played;  // "boss": one of B0, B1
    int levelShown;
  };
  const SessionCase cases[] = {
      {1, "L0", 1}, {2, "L1", 2}, {3, "L2", 3},   {4, "L3", 4},   {5, "L4", 5},   {6, "L3", 6},
      {7, "L4", 7}, {8, "L3", 8}, {9, "boss", 9}, {10, "X0", 10}, {11, "L4", 11},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.session);
    LevelManager* m = SpawnScene();
    ASSERT_EQ(m->GetSession(), c.session);
    EXPECT_EQ(m->GetLevel(), c.levelShown);
    ASSERT_TRUE(m->currentLevel);
    const std::string played = m->currentLevel->gameObject().name;
    if (std::string_view(c.played) == "boss") {
      EXPECT_TRUE(played == "B0" || played == "B1") << played;
      EXPECT_TRUE(m->isBossLevel);
    } else {
      EXPECT_EQ(played, c.played);
      EXPECT_FALSE(m->isBossLevel);
    }
    EXPECT_EQ(m->isBonusLevel, played == "X0");
    m->SaveLevel();
    EXPECT_EQ(sky::Preferences::GetInt("LevelUp"), 1);
    // No frame runs: the spawned levels never start, and each session's manager stays apart.
  }
}

TEST_F(ProgressionTest, DamagedProgressIsReportedAndPlayGoesOnFromTheDefaults) {
  struct Case {
    const char* key;
    int stored;
    int repaired;
    int errors;
    const char* played;
    bool ratePrompt;
  };
  const Case cases[] = {
      {"Level", 0, 1, 1, "L0", false},  // 0 would count as a tenth level for the prompt
      {"Level", -7, 1, 1, "L0", false},
      {"Session", 0, 1, 1, "L0", false},  // 0 would make every session a bonus one
      {"Session", -12, 1, 1, "L0", false},
      {"LevelIndex", -2, 0, 1, "L0", false},
      {"LevelIndex", 9, 3, 0, "L3", false},  // saved with a longer list: the endless phase
      {"LevelIndex", 5, 3, 0, "L3", false},  // one past the last template: the endless phase too
      {"Level", 20, 20, 0, "L0", true},
  };
  const char* tmp = std::getenv("SKY_TEST_TMP");
  const std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "g1_damaged";
  std::filesystem::remove_all(folder);
  sky::Preferences::Open(folder);
  const std::string file = sky::Preferences::Current().FilePath().string();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " " << c.stored);
    sky::Preferences::DeleteAll();
    sky::Preferences::SetInt(c.key, c.stored);
    sky::LogCapture log;
    MakeManagers([&] {
      levels->levels = {"L0", "L1", "L2", "L3", "L4"};
      levels->bonusLevels = {"X0"};
      levels->hasBonusLevel = true;
    });
    EXPECT_EQ(sky::Preferences::GetInt(c.key), c.repaired);
    EXPECT_EQ(log.Count(sky::LogLevel::Error, "LevelManager"), c.errors) << log.Text();
    if (c.errors > 0) {
      EXPECT_EQ(log.Count(sky::LogLevel::Error, file), c.errors) << log.Text();
    }
    ASSERT_TRUE(levels->currentLevel);
    EXPECT_EQ(levels->currentLevel->gameObject().name, c.played);
    h.StepSeconds(0.6);
    EXPECT_EQ(Shown(Panels::RatePanel), c.ratePrompt);
    sky::Destroy(&levels->currentLevel->gameObject());
    sky::Destroy(&gameManager->gameObject());
    h.Step();
  }
  // A counter at the top of the range stays there rather than wrapping into negative progress.
  sky::Preferences::SetInt("Level", INT_MAX);
  sky::Preferences::SetInt("Session", INT_MAX);
  LevelManager m;
  m.levels = {"L0", "L1", "L2", "L3", "L4"};
  m.SaveLevel();
  EXPECT_EQ(m.GetLevel(), INT_MAX);
  EXPECT_EQ(m.GetSession(), INT_MAX);
  sky::Preferences::Close();
}

TEST(LevelProgression, CadenceTestsFollowTheStep) {
  struct Case {
    int step;
    int session;
    bool boss;
    bool bonus;
  };
  const Case cases[] = {
      {3, 1, false, false}, {10, 1, false, false}, {3, 3, false, true},
      {3, 9, false, true},  {3, 4, false, false},  {10, 19, true, false},
      {0, 9, true, false},  {0, 10, false, false}, {-1, 7, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " session " << c.session);
    sky::Preferences::DeleteAll();
    sky::Preferences::SetInt("Session", c.session);
    LevelManager m;
    m.hasBossLevel = m.hasBonusLevel = true;
    m.bonusLevelStep = c.step;
    EXPECT_EQ(m.CheckBossLevel(), c.boss);
    EXPECT_EQ(m.CheckBonusLevel(), c.bonus);
    m.hasBossLevel = m.hasBonusLevel = false;
    EXPECT_FALSE(m.CheckBossLevel());
    EXPECT_FALSE(m.CheckBonusLevel());
  }
}

TEST(LevelProgression, EndlessPhaseNeverRepeatsTheTemplateJustPlayed) {
  sky::Preferences::DeleteAll();
  LevelManager m;
  m.levels = {"L0", "L1", "L2", "L3", "L4"};
  m.randomIndex = 3;
  sky::Preferences::SetInt("Level", 5);
  sky::Preferences::SetInt("LevelIndex", 4);
  for (int i = 0; i < 20; ++i) {
    const int before = m.GetLevelIndex();
    m.SaveLevel();
    const int after = m.GetLevelIndex();
    EXPECT_TRUE(after == 3 || after == 4) << after;
    if (i > 0) {
      EXPECT_NE(after, before);
    }
  }
  sky::Preferences::SetInt("LevelIndex", 9);
  EXPECT_EQ(m.GetLevelsCount(), 5);
  EXPECT_EQ(m.GetLevelIndex(), 3);
}

// Boss and bonus levels advance "Level" but not "LevelIndex", so the two drift apart; the endless
// phase starts once the normal list is used up, not once "Level" passes its length (which cut
// L9 off here: after session 13 the shown level 14 is past the twelve templates).
TEST_F(ProgressionTest, EveryNormalTemplateIsPlayedBeforeTheEndlessPhase) {
  sky::Random::InitState(3);
  struct Row {
    int session, level, levelIndex;  // as stored when the session's scene loads
    const char* played;
  };
  const Row rows[] = {
      {1, 1, 0, "L0"},     {2, 2, 1, "L1"},    {3, 3, 2, "X0"},     {4, 4, 2, "L2"},
      {5, 5, 3, "L3"},     {6, 6, 4, "X0"},    {7, 7, 4, "L4"},     {8, 8, 5, "L5"},
      {9, 9, 6, "X0"},     {10, 10, 6, "L6"},  {11, 11, 7, "L7"},   {12, 12, 8, "X0"},
      {13, 13, 8, "L8"},   {14, 14, 9, "L9"},  {15, 15, 10, "X0"},  {16, 16, 10, "L10"},
      {17, 17, 11, "L11"}, {18, 18, 10, "X0"}, {19, 19, 10, "L10"}, {20, 20, 11, "L11"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.session);
    LevelManager* m = SpawnScene(12, 3);  // a bonus level every third session
    ASSERT_EQ(m->GetSession(), row.session);
    EXPECT_EQ(m->GetLevel(), row.level);
    EXPECT_EQ(m->GetLevelIndex(), row.levelIndex);
    ASSERT_TRUE(m->currentLevel);
    EXPECT_EQ(m->currentLevel->gameObject().name, row.played);
    m->SaveLevel();
  }
}

// Progress stored under the level-number rule: a player already alternating the last two goes
// on alternating them; one it cut off plays the rest of the list first.
TEST(LevelProgression, StoredEndlessProgressGoesOnAsBefore) {
  struct Case {
    int level, levelIndex;  // before the level just completed is counted
    std::vector<int> next;
  };
  const Case cases[] = {
      {4, 1, {2}},  // level 5 of five templates: still the list, in order
      {5, 0, {1}},  // cut off at template 0 by boss and bonus levels: the list goes on
      {5, 3, {4}},  {9, 4, {3}},
      {30, 3, {4}}, {9, 2, {3}},  // the list runs on into the endless pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Level " << c.level << " LevelIndex " << c.levelIndex);
    sky::Preferences::DeleteAll();
    sky::Preferences::SetInt("Level", c.level);
    sky::Preferences::SetInt("LevelIndex", c.levelIndex);
    sky::Preferences::SetInt("Session", 12);  // neither a boss nor a bonus session at step 10
    LevelManager m;
    m.levels = {"L0", "L1", "L2", "L3", "L4"};
    m.randomIndex = 3;
    m.hasBossLevel = m.hasBonusLevel = true;
    m.bonusLevelStep = 10;
    m.SaveLevel();
    EXPECT_EQ(m.GetLevel(), c.level + 1);
    EXPECT_NE(std::find(c.next.begin(), c.next.end(), m.GetLevelIndex()), c.next.end())
        << m.GetLevelIndex();
  }
}

class StartUpTest : public CoreWorld {};

TEST_F(StartUpTest, LevelUpFlagIsClearedAndTheHomeScreenReturns) {
  sky::Preferences::SetInt("LevelUp", 1);
  MakeManagers([&] { gameManager->gameState = GameState::Completed; });
  EXPECT_EQ(sky::Preferences::GetInt("LevelUp"), 0);
  EXPECT_EQ(gameManager->gameState, GameState::Start);
  EXPECT_EQ(GameContext::Of(h.scene()).registeredGame(), gameManager);
  EXPECT_EQ(gameManager->levelManager.get(), levels);
  EXPECT_FALSE(Shown(Panels::HomePanel));
  h.Step();
  EXPECT_TRUE(Shown(Panels::HomePanel));

  levels->OnApplicationQuit();
  sky::Preferences::SetInt("LevelUp", 1);
  levels->OnApplicationQuit();
  EXPECT_EQ(sky::Preferences::GetInt("LevelUp"), 0);
}

TEST(RatePrompt, LevelThreeAndEveryTenthWhileNotRated) {
  struct Case {
    int level;
    int rate;
    bool due;
  };
  const Case cases[] = {{1, 0, false}, {2, 0, false}, {3, 0, true},   {4, 0, false},
                        {9, 0, false}, {10, 0, true}, {13, 0, false}, {20, 0, true},
                        {30, 0, true}, {3, 1, false}, {10, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " rate " << c.rate);
    sky::Preferences::DeleteAll();
    sky::Preferences::SetInt("Rate", c.rate);
    EXPECT_EQ(PanelManager::RatePromptDue(c.level), c.due);
  }
}

TEST_F(StartUpTest, RatingScreenComesHalfASecondAfterStartUp) {
  sky::Preferences::SetInt("Level", 20);
  MakeManagers();
  h.StepSeconds(0.4);
  EXPECT_FALSE(Shown(Panels::RatePanel));
  h.StepSeconds(0.15);
  EXPECT_TRUE(Shown(Panels::RatePanel));
}

TEST_F(StartUpTest, ASecondGameManagerRemovesItselfAndSpawnsNothing) {
  MakeManagers();
  GameManager* first = gameManager;
  sky::Preferences::SetInt("LevelUp", 1);
  sky::GameObject* copy = h.Create("GameManager 2");
  copy->SetActive(false);
  copy->AddComponent<LevelManager>();
  copy->AddComponent<PanelManager>();
  copy->AddComponent<GameManager>();
  copy->SetActive(true);
  // The duplicate's panel manager took no level-up branch.
  EXPECT_EQ(sky::Preferences::GetInt("LevelUp"), 1);
  h.Step();
  EXPECT_EQ(GameContext::Of(h.scene()).registeredGame(), first);
  EXPECT_EQ(h.scene().Find("GameManager 2"), nullptr);
}

}  // namespace
}  // namespace game::testing
