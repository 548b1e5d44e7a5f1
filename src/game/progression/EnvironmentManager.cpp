/*
 * Picks an index into the list of normal environments from the level number and the saved
 * position, then pushes that entry's landscape, sky, light, fog and frame tint to the scene and
 * render settings. OnEnable runs this choice and applies it. Special level types later swap the
 * landscape on top of it, and Pisa and Cat also replace the fog. Progress goes through the
 * preferences: ChangeEnvironment advances the saved position until CheckEnvironmentsUnlocked
 * reports the end of the list.
 */
#include "game/progression/EnvironmentManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {

// Levels played in each normal environment before every scene load picks one at random.
constexpr int kLevelsPerEnvironment = 10;

// Asks the level manager first and falls back to the saved level, or 1 when none is stored.
int CurrentLevel(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  if (game.levelManager) return game.levelManager->GetLevel();
  return save::Get(save::kLevel, 1);
}

void Show(sky::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Kept apart from Apply so that UpdateSettings can change the fog alone, leaving sky and light as
// they are. Does nothing without a render system.
void ApplyFog(const EnvironmentManager::Environment& environment) {
  sky::RenderSystem* render = sky::RenderSystem::Current();
  if (!render) return;
  sky::RenderSettings& s = render->settings();
  s.fogColor = glm::vec3(environment.fog);
  s.fogStart = environment.fogStartDistance;
  s.fogEnd = environment.fogEndDistance;
}

}  // namespace

void EnvironmentManager::Environment::Describe(sky::FieldSet<Environment>& f) {
  f.Field("mesh", &Environment::mesh)
      .Field("skyTop", &Environment::skyTop)
      .Field("skyHorizon", &Environment::skyHorizon)
      .Field("lightColor", &Environment::lightColor)
      .Field("frame", &Environment::frame)
      .Field("fog", &Environment::fog)
      .Field("frameColor", &Environment::frameColor)
      .Field("fogStartDistance", &Environment::fogStartDistance)
      .Field("fogEndDistance", &Environment::fogEndDistance)
      .Field("image", &Environment::image);
}

void EnvironmentManager::Describe(sky::FieldSet<EnvironmentManager>& f) {
  f.Field("bossEnvironment", &EnvironmentManager::bossEnvironment)
      .Field("bonusEnvironment", &EnvironmentManager::bonusEnvironment)
      .Field("catEnvironment", &EnvironmentManager::catEnvironment)
      .Field("pisaEnvironment", &EnvironmentManager::pisaEnvironment)
      .Field("environments", &EnvironmentManager::environments);
}

void EnvironmentManager::OnEnable() {
  SetEnvironment(true);
}

int EnvironmentManager::StoredPosition() const {
  const int stored = save::Get(save::kEnvironment, 0);
  const int last = static_cast<int>(environments.size()) - 1;
  if (stored >= 0 && stored <= last) return stored;
  // With 4 environments a stored 7 becomes 3 and a stored -2 becomes 0. The inner max keeps the
  // upper bound at 0 for an empty list, where last is -1 and clamp would get reversed bounds. The
  // corrected value is returned but not written back.
  const int fixed = std::clamp(stored, 0, std::max(last, 0));
  const std::string file = sky::Preferences::Current().FilePath().string();
  sky::Log::Error(sky::Str("EnvironmentManager: ", file.empty() ? "the preferences" : file, ": \"",
                           save::kEnvironment.stored, "\" holds ", stored, ", outside the ",
                           environments.size(), " environments; using ", fixed));
  return fixed;
}

void EnvironmentManager::SetEnvironment(bool apply) {
  if (environments.empty()) {
    sky::Log::Error(
        "EnvironmentManager: the scene lists no environments; keeping the sky as it is");
    environmentIndex = 0;
    return;
  }
  const int count = static_cast<int>(environments.size());
  // With 4 environments the limit is 40: level 40 still uses the stored position, level 41 is the
  // first to draw a random one.
  environmentIndex = count * kLevelsPerEnvironment < CurrentLevel(*this)
                         ? sky::Random::Range(0, count)
                         : StoredPosition();
  // Without apply only environmentIndex changes, and what is on screen stays.
  if (!apply) return;
  // Hides every normal landscape first, so whichever ones the scene left active, only the chosen
  // one remains.
  for (const Environment& environment : environments) Show(environment.mesh.get(), false);
  Apply(environments[static_cast<size_t>(environmentIndex)]);
}

void EnvironmentManager::Apply(const Environment& environment) {
  Show(environment.mesh.get(), true);
  sky::RenderSystem* render = sky::RenderSystem::Current();
  if (!render) return;
  sky::RenderSettings& s = render->settings();
  s.skyTop = glm::vec3(environment.skyTop);
  s.skyHorizon = glm::vec3(environment.skyHorizon);
  s.lightColor = glm::vec3(environment.lightColor);
  ApplyFog(environment);
  // An entry without a frame name leaves the frame material's colour untouched; its sky, light and
  // fog are already set by now.
  if (environment.frame.empty()) return;
  sky::MaterialLibrary& materials = render->renderer().Materials();
  if (sky::Material* frame = materials.Get(materials.FindOrDefault(environment.frame))) {
    // The default material is shared by everything without one; only a named frame is tinted.
    if (frame->name == environment.frame) frame->color = environment.frameColor;
  }
}

void EnvironmentManager::EnableSpecialEnvironment(LevelType type) {
  levelType = type;
  // Offset 0 gives the environment in use, whose landscape is hidden before the special one
  // appears; the default case shows it again.
  if (const Environment* current = GetEnvironment(0)) Show(current->mesh.get(), false);
  switch (type) {
    case LevelType::Boss:
      Show(bossEnvironment.get(), true);
      break;
    case LevelType::Bonus:
      Show(bonusEnvironment.get(), true);
      break;
    case LevelType::Pisa:
      Show(pisaEnvironment.mesh.get(), true);
      UpdateSettings();
      break;
    case LevelType::Cat:
      Show(catEnvironment.mesh.get(), true);
      UpdateSettings();
      break;
    default:
      // Not a special level: the normal landscape comes back.
      if (const Environment* current = GetEnvironment(0)) Show(current->mesh.get(), true);
      break;
  }
}

// Relies on levelType, which EnableSpecialEnvironment sets before calling here; for other types
// the fog is left alone.
void EnvironmentManager::UpdateSettings() {
  if (levelType == LevelType::Pisa) ApplyFog(pisaEnvironment);
  if (levelType == LevelType::Cat) ApplyFog(catEnvironment);
}

const EnvironmentManager::Environment* EnvironmentManager::GetEnvironment(int offset) const {
  if (environments.empty()) return nullptr;
  const int count = static_cast<int>(environments.size());
  const int current = std::clamp(environmentIndex, 0, count - 1);
  const int wanted = current + offset;
  // With 4 environments and index 2 in use, offset 1 gives entry 3, while offset 2 would be 4 and
  // falls back to entry 2. An offset that leads below 0 falls back the same way.
  const int index = wanted >= 0 && wanted < count ? wanted : current;
  return &environments[static_cast<size_t>(index)];
}

bool EnvironmentManager::CheckEnvironmentsUnlocked() {
  // A stored position past the last (a longer list before) counts as the last; an empty list
  // never unlocks.
  const int count = static_cast<int>(environments.size());
  // With 4 environments a stored 3 is the last position, since 3 + 1 reaches the count. The flag
  // is saved and not cleared here, so the result stays true even if the list grows later.
  if (count > 0 && save::Get(save::kEnvironment, 0) + 1 >= count) {
    save::Set(save::kEnvironmentUnlocked, 1);
  }
  return save::Get(save::kEnvironmentUnlocked, 0) == 1;
}

void EnvironmentManager::ChangeEnvironment() {
  // A false result on a filled list means stored + 1 is still below the count, so the step below
  // cannot pass the last entry.
  if (CheckEnvironmentsUnlocked()) return;
  save::Set(save::kEnvironment, save::Get(save::kEnvironment, 0) + 1);
  // Checked again after the step, so that arriving at the last environment saves the unlocked flag
  // at once instead of on the next call.
  CheckEnvironmentsUnlocked();
  SetEnvironment(false);
}

}  // namespace game
