#include "game/core/LevelManager.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/SaveKeys.h"
#include "game/core/SpecialLevelCheck.h"

namespace game {
namespace {

// The signed result lets callers compute count - 1 or count - 2 on a short list without unsigned
// wraparound.
int Count(const std::vector<sky::AssetRef<sky::Prefab>>& list) {
  return static_cast<int>(list.size());
}

// One more completed level; a counter at the top of the range stays there instead of wrapping
// into negative progress.
int Advanced(int value) {
  return value == INT_MAX ? value : value + 1;
}

// The preferences file for error lines; an in-memory store has none.
std::string StoreName() {
  const std::string path = sky::Preferences::Current().FilePath().string();
  return path.empty() ? std::string("the preferences") : path;
}

// Rewrites `key` to `fallback` when it holds less than `lowest`.
void RepairBelow(save::Key<int> key, int lowest, int fallback) {
  const int stored = save::Get(key, fallback);
  if (stored >= lowest) return;
  sky::Log::Error(sky::Str("LevelManager: ", StoreName(), ": \"", key.stored, "\" holds ", stored,
                           ", below ", lowest, "; going on from ", fallback));
  save::Set(key, fallback);
}

}  // namespace

void LevelManager::Describe(sky::FieldSet<LevelManager>& f) {
  f.Field("levels", &LevelManager::levels)
      .Field("bossLevels", &LevelManager::bossLevels)
      .Field("bonusLevels", &LevelManager::bonusLevels)
      .Field("hasBossLevel", &LevelManager::hasBossLevel)
      .Field("hasBonusLevel", &LevelManager::hasBonusLevel)
      .Field("bonusLevelStep", &LevelManager::bonusLevelStep);
}

int LevelManager::GetLevel() const {
  return save::Get(save::kLevel, 1);
}

int LevelManager::GetSession() const {
  return save::Get(save::kSession, 1);
}

int LevelManager::GetLevelIndex() const {
  return save::Get(save::kLevelIndex, 0);
}

int LevelManager::SessionRemainder() const {
  // A step of 0 counts as no division at all, so the session itself is compared.
  const int session = GetSession();
  // Modulo by 0 is undefined in C++, hence the test. With a step of 3, sessions 1, 2, 3 and 4 give
  // 1, 2, 0 and 1.
  return bonusLevelStep == 0 ? session : session % bonusLevelStep;
}

bool LevelManager::CheckBossLevel() {
  // A remainder of 9 needs a step of at least 10: with 10, sessions 9, 19 and 29 match. With a
  // step of 0 only session 9 does.
  isBossLevel = hasBossLevel && SessionRemainder() == 9;
  return isBossLevel;
}

bool LevelManager::CheckBonusLevel() {
  isBonusLevel = hasBonusLevel && SessionRemainder() == 0;
  return isBonusLevel;
}

int LevelManager::FindLevelIndex() {
  // The boss flag goes first, as in ChooseTemplate, which leaves isBonusLevel unrefreshed once it
  // has found a boss level.
  if (isBossLevel) return sky::Random::Range(0, Count(bossLevels));
  if (isBonusLevel) return sky::Random::Range(0, Count(bonusLevels));
  return GetLevelIndex();
}

int LevelManager::GenerateRandomIndex() {
  const int count = Count(levels);
  // Alternating needs two templates; with fewer there is only the first one to play.
  if (count < 2) return 0;
  const int current = GetLevelIndex();
  // With five templates randomIndex is 3, so the draw is between 3 and 4. Redrawing until the
  // index differs from the current one makes the two alternate.
  int index = sky::Random::Range(randomIndex, count);
  while (index == current) index = sky::Random::Range(randomIndex, count);
  return index;
}

int LevelManager::GetLevelsCount() {
  const int count = Count(levels);
  if (GetLevelIndex() > count - 1) save::Set(save::kLevelIndex, randomIndex);
  return count;
}

void LevelManager::SaveLevel() {
  save::Set(save::kLevel, Advanced(GetLevel()));
  const int session = GetSession();
  if (hasBonusLevel) {
    if (CheckBonusLevel()) {
      save::Set(save::kSession, Advanced(session));
      LevelUp(true);
      return;
    }
  } else {
    isBonusLevel = false;
  }
  if (hasBossLevel) {
    if (CheckBossLevel()) {
      save::Set(save::kSession, Advanced(session));
      LevelUp(true);
      return;
    }
  } else {
    isBossLevel = false;
  }
  // The endless phase starts once the normal list is used up. Boss and bonus sessions raise
  // "Level" without using a template, so the level number would cut the list short; without
  // them both rules agree. In the endless phase the index already stands on one of the last two
  // templates, so this alternates them as before.
  const int following = GetLevelIndex() + 1;
  const int next = following >= Count(levels) ? GenerateRandomIndex() : following;
  save::Set(save::kLevelIndex, next);
  save::Set(save::kSession, Advanced(session));
  LevelUp(true);
}

void LevelManager::LevelUp(bool state) {
  save::Set(save::kLevelUp, state ? 1 : 0);
}

bool LevelManager::IsLevelUp() const {
  return save::Get(save::kLevelUp, 0) == 1;
}

namespace {
std::string& TemplateOverride() {
  // Being static, the name outlives any one LevelManager and so still applies after a scene
  // reload.
  static std::string name;
  return name;
}
}  // namespace

void LevelManager::SetTemplateOverride(std::string name) {
  TemplateOverride() = std::move(name);
}

const sky::Prefab* LevelManager::OverrideTemplate() {
  const std::string& name = TemplateOverride();
  const struct {
    std::vector<sky::AssetRef<sky::Prefab>>* list;
    bool boss, bonus;
  } lists[] = {{&levels, false, false}, {&bossLevels, true, false}, {&bonusLevels, false, true}};
  for (const auto& entry : lists) {
    for (const sky::AssetRef<sky::Prefab>& ref : *entry.list) {
      // Entries without a loaded template are passed over. A name present in several lists
      // resolves in the order levels, bossLevels, bonusLevels.
      if (ref.name != name || !ref.get()) continue;
      isBossLevel = entry.boss;
      isBonusLevel = entry.bonus;
      return entry.list == &levels ? ref.get() : Playable(ref.get());
    }
  }
  sky::Log::Error(sky::Str("LevelManager: the level template \"", name,
                           "\" is in none of levels, bossLevels and bonusLevels; playing the ",
                           "progression's level instead"));
  return nullptr;
}

const sky::Prefab* LevelManager::ChooseTemplate() {
  if (!TemplateOverride().empty()) {
    // A null result falls through to the progression's own choice below.
    if (const sky::Prefab* prefab = OverrideTemplate()) return prefab;
  }
  const std::vector<sky::AssetRef<sky::Prefab>>* list = &levels;
  const char* listName = "levels";
  if (hasBossLevel) {
    CheckBossLevel();
  } else {
    isBossLevel = false;
  }
  if (isBossLevel) {
    list = &bossLevels;
    listName = "bossLevels";
  } else if (hasBonusLevel) {
    if (CheckBonusLevel()) {
      list = &bonusLevels;
      listName = "bonusLevels";
    }
  } else {
    isBonusLevel = false;
  }
  int index = FindLevelIndex();
  // Only the normal index comes from the store; the special ones are drawn from the current list
  // size.
  if (list == &levels && index >= Count(levels)) {
    // Saved progress from a longer list: continue in the endless phase instead of failing.
    sky::Log::Warning(sky::Str("LevelManager: saved LevelIndex ", index, " is outside the ",
                               Count(levels), " level templates; using ", randomIndex));
    GetLevelsCount();
    index = GetLevelIndex();
  }
  // An empty list fails this test for any index, so the element access below stays in range.
  if (index < 0 || index >= Count(*list)) {
    sky::Log::Error(sky::Str("LevelManager: ", listName, " is empty while enabled; playing ",
                             "a normal level instead"));
    return NormalTemplate();
  }
  const sky::Prefab* prefab = (*list)[index].get();
  if (!prefab) {
    sky::Log::Error(sky::Str("LevelManager: ", listName, "[", index, "] names the template \"",
                             (*list)[index].name, "\", which does not exist"));
    // A special level can fall back to a normal one, but a missing normal template has no
    // substitute here, and SpawnLevel then creates nothing.
    return list == &levels ? nullptr : NormalTemplate();
  }
  return list == &levels ? prefab : Playable(prefab);
}

const sky::Prefab* LevelManager::Playable(const sky::Prefab* special) {
  const std::string problem = SpecialLevelProblem(*special);
  if (problem.empty()) return special;
  sky::Log::Error(sky::Str("LevelManager: ", problem, "; playing a normal level instead"));
  // NormalTemplate also clears the boss and bonus flags, so they match the level that is really
  // spawned.
  return NormalTemplate();
}

const sky::Prefab* LevelManager::NormalTemplate() {
  isBossLevel = isBonusLevel = false;
  GetLevelsCount();  // an index past the list continues in the endless phase
  // std::clamp needs its lower bound not above the upper one, so levels must not be empty;
  // SpawnLevel returns early in that case.
  const int index = std::clamp(GetLevelIndex(), 0, Count(levels) - 1);
  return levels[index].get();
}

void LevelManager::RepairProgress() {
  RepairBelow(save::kLevel, 1, 1);
  RepairBelow(save::kSession, 1, 1);
  RepairBelow(save::kLevelIndex, 0, 0);
}

void LevelManager::SpawnLevel() {
  if (levels.empty()) {
    sky::Log::Error("LevelManager: levels is empty; the scene has no level to play");
    return;
  }
  RepairProgress();
  const sky::Prefab* prefab = ChooseTemplate();
  sky::Scene* scene = sky::Scene::Current();
  if (!prefab || !scene) return;
  // The level's objects are made asleep under a hidden holder and woken once currentLevel is
  // set, so that every creation step inside the level can already reach currentLevel->player.
  sky::GameObject* holder = scene->CreateGameObject("Level Holder");
  holder->SetActive(false);
  sky::GameObject* level = MakeLevel(*prefab, holder->transform());
  // A damaged template is saved as the progression's level: without a fallback every start
  // would meet it again.
  if (!level) level = MakeFallbackLevel(*prefab, holder->transform());
  if (level) {
    currentLevel = level->GetComponent<Level>();
    level->transform().SetParent(nullptr, true);
  }
  scene->Destroy(holder);
}

sky::GameObject* LevelManager::MakeLevel(const sky::Prefab& prefab, sky::Transform& holder) {
  sky::Scene* scene = sky::Scene::Current();
  sky::GameObject* level =
      scene->Instantiate(prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &holder);
  if (level && level->GetComponent<Level>()) return level;
  if (level) {
    sky::Log::Error(sky::Str("LevelManager: the level template \"", prefab.name(),
                             "\" has no Level component on its root"));
    scene->Destroy(level);
  }
  return nullptr;
}

sky::GameObject* LevelManager::MakeFallbackLevel(const sky::Prefab& broken,
                                                 sky::Transform& holder) {
  isBossLevel = isBonusLevel = false;
  for (const sky::AssetRef<sky::Prefab>& ref : levels) {
    const sky::Prefab* other = ref.get();
    if (!other || other == &broken || !other->root()) continue;
    if (sky::GameObject* level = MakeLevel(*other, holder)) {
      sky::Log::Error(sky::Str("LevelManager: the level template \"", broken.name(),
                               "\" is damaged (see above); playing \"", other->name(),
                               "\" instead"));
      return level;
    }
  }
  sky::Log::Error(sky::Str("LevelManager: the level template \"", broken.name(),
                           "\" is damaged and no other normal template can be played; the "
                           "scene has no level"));
  return nullptr;
}

void LevelManager::OnApplicationQuit() {
  // Otherwise the next launch would look like a reload after a completed level to
  // PanelManager::Awake.
  LevelUp(false);
}

void LevelManager::Awake() {
  if (!GameManager::IsRegistered(*this)) return;
  // Must precede SpawnLevel, whose fallbacks read randomIndex. Five templates give 3; a single one
  // would give -1 and is raised to 0.
  randomIndex = std::max(Count(levels) - 2, 0);
  SpawnLevel();
}

}  // namespace game
