// Which level template each session plays, what SaveLevel writes, and the start-up steps that
// read the progression: the level-up return to the home screen and the rating prompt.

#include <gtest/gtest.h>

#include "CoreWorld.h"

namespace game::testing {
namespace {

enum class Kind { Normal, Boss, Bonus };

struct SessionCase {
  int session;
  Kind kind;
  int templateIndex;  // within `levels`; -1 for boss and bonus levels (drawn at random)
  int levelShown;
};

// One run of the level manager's choice as SpawnLevel makes it, without instantiating.
Kind Choose(LevelManager& m, int& index) {
  if (!m.CheckBossLevel()) m.CheckBonusLevel();
  index = m.FindLevelIndex();
  if (m.isBossLevel) return Kind::Boss;
  return m.isBonusLevel ? Kind::Bonus : Kind::Normal;
}

TEST(LevelProgression, FiveTemplatesStepTenFromFreshPreferences) {
  sky::Preferences::DeleteAll();
  sky::Random::InitState(7);
  LevelManager m;
  m.levels = {"L0", "L1", "L2", "L3", "L4"};
  m.bossLevels = {"B0", "B1"};
  m.bonusLevels = {"X0"};
  m.hasBossLevel = m.hasBonusLevel = true;
  m.bonusLevelStep = 10;
  m.randomIndex = 3;
  const SessionCase cases[] = {
      {1, Kind::Normal, 0, 1},   {2, Kind::Normal, 1, 2},   {3, Kind::Normal, 2, 3},
      {4, Kind::Normal, 3, 4},   {5, Kind::Normal, 4, 5},   {6, Kind::Normal, 3, 6},
      {7, Kind::Normal, 4, 7},   {8, Kind::Normal, 3, 8},   {9, Kind::Boss, -1, 9},
      {10, Kind::Bonus, -1, 10}, {11, Kind::Normal, 4, 11},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.session);
    ASSERT_EQ(m.GetSession(), c.session);
    EXPECT_EQ(m.GetLevel(), c.levelShown);
    int index = -1;
    const Kind kind = Choose(m, index);
    EXPECT_EQ(kind, c.kind);
    if (c.kind == Kind::Normal) EXPECT_EQ(index, c.templateIndex);
    if (c.kind == Kind::Boss) EXPECT_TRUE(index == 0 || index == 1);
    if (c.kind == Kind::Bonus) EXPECT_EQ(index, 0);
    m.SaveLevel();
    EXPECT_EQ(sky::Preferences::GetInt("LevelUp"), 1);
  }
}

TEST(LevelProgression, CadenceTestsFollowTheStep) {
  struct Case {
    int step;
    int session;
    bool boss;
    bool bonus;
  };
  const Case cases[] = {
      {3, 3, false, true}, {3, 9, false, true},   {3, 4, false, false}, {10, 19, true, false},
      {0, 9, true, false}, {0, 10, false, false}, {-1, 7, false, true},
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
  for (int i = 0; i < 20; ++i) {
    const int before = m.GetLevelIndex();
    m.SaveLevel();
    const int after = m.GetLevelIndex();
    EXPECT_TRUE(after == 3 || after == 4) << after;
    if (i > 0) EXPECT_NE(after, before);
  }
  sky::Preferences::SetInt("LevelIndex", 9);
  EXPECT_EQ(m.GetLevelsCount(), 5);
  EXPECT_EQ(m.GetLevelIndex(), 3);
}

class StartUpTest : public CoreWorld {};

TEST_F(StartUpTest, LevelUpFlagIsClearedAndTheHomeScreenReturns) {
  sky::Preferences::SetInt("LevelUp", 1);
  MakeManagers([&] { gameManager->gameState = GameState::Completed; });
  EXPECT_EQ(sky::Preferences::GetInt("LevelUp"), 0);
  EXPECT_EQ(gameManager->gameState, GameState::Start);
  EXPECT_EQ(GameManager::Instance(), gameManager);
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
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(h.scene().Find("GameManager 2"), nullptr);
}

}  // namespace
}  // namespace game::testing
