#pragma once
// The game tests' shared world builder: what every game test scene starts from, built the way
// the game scene carries it. Prefab files written as the game's assets; the game manager object
// with the sibling managers a test asks for (siblings first, so the game manager finds them when
// it wakes), registered with the scene's GameContext and in play; the player of a level whose own
// assembly stays asleep; a ground slab. The per-folder fixtures add their subjects on top.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/AnimationAssets.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraComponents.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/RegisterUi.h"
#include "game/GameComponents.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/PanelManager.h"
#include "game/feedback/TapticManager.h"
#include "game/player/Player.h"
#include "game/progression/EnvironmentManager.h"
#include "support/SceneHarness.h"

namespace game::testing {

// Every component type and asset kind the shipped game registers, engine and game alike, for
// tests that load shipped or shipped-like templates. Registration is by name and idempotent.
inline void RegisterShippedTypes() {
  sky::RegisterPhysicsComponents();
  sky::RegisterNavigationComponents();
  sky::RegisterPuppetComponents();
  sky::RegisterAnimationAssets();
  sky::RegisterAnimationComponents();
  sky::RegisterCameraComponents();
  sky::RegisterRenderComponents();
  sky::RegisterUiComponents();
  RegisterGameComponents();
}

// Writes `files` (name, JSON) as prefabs under a fresh assets folder and loads them as the
// game's assets, with a copy of the game's animation assets when asked. The folder is the test
// program's own (programs run side by side) and goes when the program ends.
inline void LoadTemplates(const std::vector<std::pair<std::string, std::string>>& files,
                          bool withGameAnimations = false) {
  namespace fs = std::filesystem;
  struct Folder {
    fs::path root;
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  };
  static const Folder folder{[] {
    const char* tmp = std::getenv("SKY_TEST_TMP");
    const fs::path base = tmp ? fs::path(tmp) : fs::temp_directory_path();
    return base / ("game_assets_" + std::to_string(::getpid()));
  }()};
  const fs::path& root = folder.root;
  fs::remove_all(root);
  fs::create_directories(root / "prefabs");
  if (withGameAnimations)
    fs::copy(fs::path(SKY_ASSETS_DIR) / "animation", root / "animation",
             fs::copy_options::recursive);
  for (const auto& [name, text] : files) std::ofstream(root / "prefabs" / (name + ".json")) << text;
  sky::AssetDatabase::Instance().LoadAll(root.string());
}

// The sibling managers of the game manager object; combine with |.
enum Siblings : unsigned {
  kNoSiblings = 0,
  kPanels = 1u << 0,
  kLevels = 1u << 1,
  kCoins = 1u << 2,
  kTaptic = 1u << 3,
  kEvents = 1u << 4,
  kEnvironments = 1u << 5,
};

struct GameManagers {
  sky::GameObject* object = nullptr;
  GameManager* game = nullptr;
  PanelManager* panels = nullptr;
  LevelManager* levels = nullptr;
  CoinManager* coins = nullptr;
  TapticManager* taptic = nullptr;
  EventManager* events = nullptr;
  EnvironmentManager* environments = nullptr;
};

// The game manager object with `siblings`. Shown at once: its Refs to them are set, it is
// registered with the scene's context and the state is Play. Built `hidden`: `configure` sets
// scene fields first, then the object is shown and its managers wake together in execution order
// (the game manager wiring and registering itself, in the Start state), as in the game scene.
template <class Configure>
GameManagers MakeGameManagers(sky::testing::SceneHarness& h, unsigned siblings, bool hidden,
                              Configure configure) {
  GameManagers m;
  m.object = h.Create("GameManager");
  if (hidden) m.object->SetActive(false);
  if (siblings & kPanels) m.panels = m.object->AddComponent<PanelManager>();
  if (siblings & kLevels) m.levels = m.object->AddComponent<LevelManager>();
  if (siblings & kCoins) m.coins = m.object->AddComponent<CoinManager>();
  if (siblings & kTaptic) m.taptic = m.object->AddComponent<TapticManager>();
  if (siblings & kEvents) m.events = m.object->AddComponent<EventManager>();
  if (siblings & kEnvironments) m.environments = m.object->AddComponent<EnvironmentManager>();
  m.game = m.object->AddComponent<GameManager>();
  if (!hidden) {
    GameContext::Of(h.scene()).Register(*m.game);
    m.game->panelManager = m.panels;
    m.game->levelManager = m.levels;
    m.game->coinManager = m.coins;
    m.game->tapticManager = m.taptic;
    m.game->eventManager = m.events;
    m.game->environmentManager = m.environments;
    m.game->gameState = GameState::Play;
  }
  configure(m);
  if (hidden) m.object->SetActive(true);
  return m;
}
inline GameManagers MakeGameManagers(sky::testing::SceneHarness& h, unsigned siblings) {
  return MakeGameManagers(h, siblings, false, [](GameManagers&) {});
}

struct LevelPlayer {
  Player* player = nullptr;
  Level* level = nullptr;
};

// The player of the level being played: an inactive level object (its assembly and nav mesh are
// not under test) that knows the player, published as `levels`' current level when given.
inline LevelPlayer MakeLevelPlayer(sky::testing::SceneHarness& h, LevelManager* levels) {
  LevelPlayer made;
  made.player = h.Create("Player")->AddComponent<Player>();
  sky::GameObject* levelObject = h.Create("Level");
  levelObject->SetActive(false);
  made.level = levelObject->AddComponent<Level>();
  made.level->player = made.player;
  if (levels) levels->currentLevel = made.level;
  return made;
}

// A ground slab of `size` centred `at` (its top face is at at.y + size.y / 2).
inline sky::GameObject* MakeGround(sky::testing::SceneHarness& h, glm::vec3 at, glm::vec3 size) {
  sky::GameObject* ground = h.Create("Ground");
  ground->transform().SetPosition(at);
  ground->AddComponent<sky::Collider>()->size = size;
  return ground;
}

}  // namespace game::testing
