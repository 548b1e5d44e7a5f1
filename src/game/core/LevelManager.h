#pragma once
// Chooses and instantiates this scene's level template and keeps the progression (level number,
// session, next template, level-up flag) in the preferences store.

#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Level;

class LevelManager : public sky::Component {
 public:
  std::vector<sky::AssetRef<sky::Prefab>> levels;
  std::vector<sky::AssetRef<sky::Prefab>> bossLevels;
  std::vector<sky::AssetRef<sky::Prefab>> bonusLevels;
  sky::Ref<Level> currentLevel;
  int randomIndex = 0;
  bool isBossLevel = false;
  bool isBonusLevel = false;
  bool hasBossLevel = false;
  bool hasBonusLevel = false;
  int bonusLevelStep = 3;

  static void Describe(sky::FieldSet<LevelManager>& f);

  // "Level" preference: the number shown to the player (default 1).
  int GetLevel() const;
  // "Session" preference: drives the boss and bonus cadence (default 1).
  int GetSession() const;
  // "LevelIndex" preference: the next normal template (default 0).
  int GetLevelIndex() const;
  // Boss test on the session; stores the result in isBossLevel.
  bool CheckBossLevel();
  // Bonus test on the session; stores the result in isBonusLevel.
  bool CheckBonusLevel();
  // Template index within the list chosen by the last tests.
  int FindLevelIndex();
  // One of the last two template indices, never the current "LevelIndex".
  int GenerateRandomIndex();
  // Count of `levels`; rewrites an out-of-range "LevelIndex" to randomIndex first.
  int GetLevelsCount();
  // Records a completed level just before the reload (level, session, next index, level-up);
  // after the last normal template the next index is an endless-phase one.
  void SaveLevel();
  // Writes the one-shot level-up flag.
  void LevelUp(bool state);
  // True when a level was just completed and the scene reloaded for the next one.
  bool IsLevelUp() const;
  // Instantiates the chosen template at the origin and keeps its Level in currentLevel.
  void SpawnLevel();
  // Clears the level-up flag; the app calls it when the application quits.
  void OnApplicationQuit();
  // Rewrites stored progress that no play can produce (a level or session below 1, a negative
  // template index) to its default, with an error naming the store's file. Three preference
  // reads; runs before anything of the scene reads the progress, and again before a spawn.
  void RepairProgress();

  // Every later spawn plays the template of this name from the scene's lists (normal, boss or
  // bonus) instead of the one the progression chooses; empty restores the progression's choice.
  // For replaying one level and for the end-to-end runs; the progression is still saved.
  static void SetTemplateOverride(std::string name);

  // Sets randomIndex and spawns the level before any platform exists.
  void Awake() override;

 private:
  // "Session" modulo bonusLevelStep, the one value both cadence tests compare.
  int SessionRemainder() const;
  // Runs the boss and bonus tests and picks the template; null (error logged) when missing.
  const sky::Prefab* ChooseTemplate();
  // The override's template from the lists, with isBossLevel/isBonusLevel set to its list;
  // null (error logged) when no list holds it.
  const sky::Prefab* OverrideTemplate();
  // `special` (a boss or bonus template) when it can be played; else, with an error naming what
  // it lacks, the normal template the progression stands at.
  const sky::Prefab* Playable(const sky::Prefab* special);
  // The normal template the progression stands at; the boss and bonus flags are cleared.
  const sky::Prefab* NormalTemplate();
  // A copy of `prefab` under `holder` whose root has a Level; null (nothing left behind) when
  // the template is empty or damaged.
  sky::GameObject* MakeLevel(const sky::Prefab& prefab, sky::Transform& holder);
  // The first normal template other than `broken` that makes a level, with an error naming
  // both; null when none does. The boss and bonus flags are cleared.
  sky::GameObject* MakeFallbackLevel(const sky::Prefab& broken, sky::Transform& holder);
};

}  // namespace game
