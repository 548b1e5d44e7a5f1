#include "game/core/Level.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/sequences/Sequence.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SaveKeys.h"
#include "game/enemies/Ragdoll.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/progression/EnvironmentManager.h"
#include "game/rope/RopeWrapper.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

int CurrentLevelNumber(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  if (game.levelManager) return game.levelManager->GetLevel();
  return save::Get(save::kLevel, 1);
}

HUDPanel* FindHud(const sky::Component& asking) {
  GameManager& game = GameContext::Of(asking).game();
  if (!game.panelManager) return nullptr;
  sky::GameObject* hud = game.panelManager->hudPanel.get();
  return hud ? hud->GetComponent<HUDPanel>() : nullptr;
}

void EnableSpecialEnvironment(const sky::Component& level, LevelType type) {
  GameManager& game = GameContext::Of(level).game();
  if (game.environmentManager) game.environmentManager->EnableSpecialEnvironment(type);
}

// The platform's outgoing link as its template names it, else the first one below it (the
// platform fetches it the same way when it starts, which is after the chain is built).
sky::OffMeshLink* OutgoingLink(Platform& platform) {
  if (!platform.offMeshLink) {
    platform.offMeshLink = platform.gameObject().GetComponentInChildren<sky::OffMeshLink>(true);
  }
  return platform.offMeshLink.get();
}

// Where an incoming link ends: the template's endPoint, else the first child of its own link.
sky::Transform* EntryPoint(Platform& platform) {
  if (!platform.endPoint) {
    if (sky::OffMeshLink* link = OutgoingLink(platform))
      platform.endPoint = link->transform().FirstChild();
  }
  return platform.endPoint.get();
}

}  // namespace

void Level::Describe(sky::FieldSet<Level>& f) {
  f.Field("length", &Level::length)
      .Field("levelType", &Level::levelType)
      .Field("platform", &Level::platform)
      .Field("swingPlatform", &Level::swingPlatform)
      .Field("hostagePlatform", &Level::hostagePlatform)
      .Field("hangingHostagePlatform", &Level::hangingHostagePlatform)
      .Field("doorPlatform", &Level::doorPlatform)
      .Field("player", &Level::player)
      .Field("hasSwingPlatform", &Level::hasSwingPlatform)
      .Field("hasHostagePlatform", &Level::hasHostagePlatform)
      .Field("hasHangingHostagePlatform", &Level::hasHangingHostagePlatform)
      .Field("hasDoorPlatform", &Level::hasDoorPlatform);
}

namespace {

// Tops the pools up for the bursts of play: a crowd dying at once starts many sequences, a pile
// of ragdolls on a grab makes Bullet's largest islands, solver pools and pair tables. Run when
// the level is built and again a frame later, within the load (the level's own sequences and
// bodies hold blocks by then); a top-up adds only what is missing.
void ReservePlayPools() {
  constexpr int kSequenceFrames = 64, kBulletSmallBlocks = 192, kBulletLargeBlocks = 8;
  sky::ReserveSequenceFrames(kSequenceFrames, 1024);
  sky::ReserveBulletBlocks(kBulletSmallBlocks, 8 * 1024);
  sky::ReserveBulletBlocks(kBulletLargeBlocks, 64 * 1024);
}

// Room on every rope wrapper, woken or still hidden under its target, for the rope's end that
// rides on it while it holds: a grab in play then takes its child slot without allocating. The
// hidden HUD's hint line gets its room too (it shows only once play starts), and so do the hit
// effects of bodies still asleep.
void ReserveRopeEndsAndHints(sky::Scene& scene) {
  for (sky::GameObject* root : scene.roots()) {
    root->ForEachComponentInChildren<RopeWrapper>(
        [](RopeWrapper* wrapper) { wrapper->transform().ReserveChildren(1); }, true);
    root->ForEachComponentInChildren<HintBoard>([](HintBoard* board) { board->ReserveText(); },
                                                true);
    root->ForEachComponentInChildren<Ragdoll>([](Ragdoll* body) { body->WarmEffects(); }, true);
  }
}

}  // namespace

void Level::ReserveForPlay() {
  ReservePlayPools();
  if (sky::Scene* scene = gameObject().scene()) ReserveRopeEndsAndHints(*scene);
  // Every body the level holds, the parked death bodies too, may be live at once in play.
  constexpr int kPhysicsSpare = 64;  // minions, loose armour, items and coins made in play
  if (sky::PhysicsSystem* physics = sky::PhysicsSystem::Current())
    physics->ReserveForScene(kPhysicsSpare);
}

sky::Sequence Level::ReserveAfterLoadSequence() {
  co_await sky::Wait(0.0f);
  ReserveForPlay();
}

void Level::StartPlay() {
  if (platforms.empty()) return;
  if (Platform* first = platforms.front().get()) first->SetPlayerData();
}

void Level::ApplyRandomLayout(int levelNumber) {
  hasSwingPlatform = true;
  if (levelNumber <= 14) {
    hasHostagePlatform = true;
    length = 5;
  } else if (levelNumber <= 18) {
    hasHangingHostagePlatform = true;
    length = 5;
  } else if (levelNumber <= 23) {
    hasDoorPlatform = true;
    length = 5;
  } else if (levelNumber <= 28) {
    hasHostagePlatform = hasHangingHostagePlatform = true;
    length = 6;
  } else if (levelNumber <= 33) {
    hasHostagePlatform = hasDoorPlatform = true;
    length = 6;
  } else {
    hasHostagePlatform = hasHangingHostagePlatform = true;
    length = 7;
  }
}

void Level::ApplyLevelType() {
  switch (levelType) {
    case LevelType::Pisa:
      length = 2;
      EnableSpecialEnvironment(*this, levelType);
      break;
    case LevelType::Bonus:
    case LevelType::Cat:
      length = 2;
      EnableSpecialEnvironment(*this, levelType);
      if (HUDPanel* hud = FindHud(*this)) hud->ShowBonusLevelText();
      break;
    case LevelType::Boss:
      length = 2;
      EnableSpecialEnvironment(*this, levelType);
      if (HUDPanel* hud = FindHud(*this)) hud->ShowBossLevelText();
      break;
    case LevelType::Random:
      ApplyRandomLayout(CurrentLevelNumber(*this));
      break;
    case LevelType::Normal:
    case LevelType::Tip:
      break;
  }
}

bool Level::SlotReady(bool wanted, const sky::AssetRef<sky::Prefab>& slot, const char* field) {
  if (!wanted) return false;
  if (slot.get()) return true;
  // Left out rather than drawn: its position goes to an ordinary platform, so the chain has no
  // hole where the special platform would have stood.
  sky::Log::Error(sky::Str("Level \"", gameObject().name, "\": the special platform slot ", field,
                           " names the template \"", slot.name,
                           "\", which does not exist; the level is built without it"));
  return false;
}

const sky::Prefab* Level::TemplateAt(int i, const SpecialPositions& special) {
  const std::pair<int, const sky::AssetRef<sky::Prefab>*> specials[] = {
      {special.swing, &swingPlatform},
      {special.hostage, &hostagePlatform},
      {special.hangingHostage, &hangingHostagePlatform},
      {special.door, &doorPlatform},
  };
  for (const auto& [position, prefab] : specials) {
    if (position == i) return prefab->get();  // drawn only for a template that exists
  }
  if (platform.empty()) return nullptr;
  const int drawn = sky::Random::Range(0, static_cast<int>(platform.size()));
  const sky::Prefab* found = platform[drawn].get();
  if (!found) {
    sky::Log::Error(sky::Str("Level \"", gameObject().name, "\": platform[", drawn,
                             "] names the template \"", platform[drawn].name,
                             "\", which does not exist"));
  }
  platform.erase(platform.begin() + drawn);
  return found;
}

bool Level::NextPosition(glm::vec3& position) const {
  Platform* previous = platforms.empty() ? nullptr : platforms.back().get();
  if (!previous || previous->nextPlatformPoint.empty()) return false;
  const int count = static_cast<int>(previous->nextPlatformPoint.size());
  sky::Transform* exit = previous->nextPlatformPoint[sky::Random::Range(0, count)].get();
  if (!exit) return false;
  position = exit->position();
  return true;
}

void Level::GenerateLevel() {
  if (length < 1) {
    sky::Log::Error(sky::Str("Level \"", gameObject().name, "\": length leaves ", length,
                             " platforms to build; the player has nowhere to go"));
    return;
  }
  SpecialPositions special;
  special.swing =
      SlotReady(hasSwingPlatform, swingPlatform, "swingPlatform") ? FindSpecialPlatformIndex() : -1;
  special.hostage = SlotReady(hasHostagePlatform, hostagePlatform, "hostagePlatform")
                        ? FindSpecialPlatformIndex()
                        : -1;
  special.hangingHostage =
      SlotReady(hasHangingHostagePlatform, hangingHostagePlatform, "hangingHostagePlatform")
          ? FindSpecialPlatformIndex()
          : -1;
  special.door =
      SlotReady(hasDoorPlatform, doorPlatform, "doorPlatform") ? FindSpecialPlatformIndex() : -1;
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return;
  for (int i = 0; i < length; ++i) {
    const sky::Prefab* prefab = TemplateAt(i, special);
    glm::vec3 position(0.0f);
    if (i > 0 && !NextPosition(position)) {
      sky::Log::Error(sky::Str("Level \"", gameObject().name, "\": platform ", i - 1,
                               " has no exit point in nextPlatformPoint; the chain ends there"));
      return;
    }
    if (!prefab) {
      sky::Log::Error(sky::Str("Level \"", gameObject().name, "\": no platform template left for ",
                               "position ", i, " of ", length, "; the chain ends there"));
      return;
    }
    sky::GameObject* made =
        scene->Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
    Platform* built = made->GetComponent<Platform>();
    if (!built) {
      sky::Log::Error(sky::Str("Level \"", gameObject().name, "\": the platform template \"",
                               prefab->name(), "\" has no Platform component on its root"));
      return;
    }
    if (i > 0) {
      Platform* previous = platforms.back().get();
      previous->nextPlatform = built;
      if (sky::OffMeshLink* link = OutgoingLink(*previous)) link->endTransform = EntryPoint(*built);
    }
    platforms.push_back(built);
  }
}

int Level::FindSpecialPlatformIndex() {
  // No free position (a one-platform level): the special platform is left out.
  if (tempIndexes.empty()) return -1;
  const int drawn = sky::Random::Range(0, static_cast<int>(tempIndexes.size()));
  const int position = tempIndexes[drawn];
  tempIndexes.erase(tempIndexes.begin() + drawn);
  return position;
}

void Level::Start() {
  ApplyLevelType();
  length -= 1;
  tempIndexes.clear();
  for (int i = 0; i + 1 < length; ++i) tempIndexes.push_back(i);
  navMeshSurface = GetComponent<sky::NavMeshSurface>();
  GenerateLevel();
  // Recast runs on workers while the platforms spawn their enemies; mesh readers wait for it.
  if (sky::NavMeshSurface* surface = navMeshSurface.get()) surface->StartBuild();
  ReservePlayPools();  // after the platforms and their bodies took their blocks
  StartSequence(ReserveAfterLoadSequence());
  HUDPanel::LevelStart.Disconnect(levelStartToken);
  levelStartToken = HUDPanel::LevelStart.Connect([self = sky::Ref<Level>(this)] {
    if (Level* level = self.get()) level->StartPlay();
  });
}

void Level::OnDestroy() {
  HUDPanel::LevelStart.Disconnect(levelStartToken);
}

}  // namespace game
