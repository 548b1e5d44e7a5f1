#include "game/core/GameContext.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/NetworkManager.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/player/Player.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/shop/SkinManager.h"

namespace game {

template <class T>
T& GameContext::StandIn(std::unique_ptr<T>& slot) {
  if (!slot) {
    slot = std::make_unique<T>();
    // The mark is what lets the manager's own methods turn into no-ops; GameManager::SetState and
    // Replay return at once on it.
    slot->standIn_ = true;
  }
  return *slot;
}

GameContext& GameContext::Of(sky::Scene& scene) {
  if (GameContext* context = scene.GetSystem<GameContext>()) return *context;
  return scene.AddSystem<GameContext>();
}

GameContext& GameContext::Of(const sky::Component& component) {
  // A template's objects (a prefab's ready copy) are in no scene; their components run no hooks,
  // but a field default may still ask.
  sky::Scene* scene = component.gameObject().scene();
  return Of(scene ? *scene : *sky::Scene::Current());
}

// Defined here, where the manager headers are included, because the unique_ptr members need
// complete types to destroy what they hold.
GameContext::GameContext() = default;
GameContext::~GameContext() = default;

GameManager* GameContext::registeredGame() const {
  return game_.get();
}
SoundManager* GameContext::registeredSound() const {
  return sound_.get();
}
BVManager* GameContext::registeredPublisher() const {
  return publisher_.get();
}
NetworkManager* GameContext::registeredNetwork() const {
  return network_.get();
}
SkinManager* GameContext::registeredSkins() const {
  return skins_.get();
}

// Overwrites without a check, so the caller must compare with registeredGame() first, as
// GameManager::Awake does before it destroys a second copy.
void GameContext::Register(GameManager& manager) {
  game_ = &manager;
}
void GameContext::Register(SoundManager& manager) {
  sound_ = &manager;
}
void GameContext::Register(BVManager& manager) {
  publisher_ = &manager;
}
void GameContext::Register(NetworkManager& manager) {
  network_ = &manager;
}
void GameContext::Register(SkinManager& manager) {
  skins_ = &manager;
}

GameManager& GameContext::game() {
  if (GameManager* live = game_.get()) return *live;
  return StandIn(idleGame_);
}

SoundManager& GameContext::sound() {
  if (SoundManager* live = sound_.get()) return *live;
  return StandIn(silentSound_);
}

// Haptics have no registration of their own: they are found through the game manager, so they are
// missing until its Awake has looked up its siblings.
TapticManager& GameContext::haptics() {
  if (GameManager* live = game_.get()) {
    if (TapticManager* haptics = live->tapticManager.get()) return *haptics;
  }
  return StandIn(stillHaptics_);
}

BVManager& GameContext::publisher() {
  if (BVManager* live = publisher_.get()) return *live;
  return StandIn(emptyPublisher_);
}

NetworkManager& GameContext::network() {
  if (NetworkManager* live = network_.get()) return *live;
  return StandIn(idleNetwork_);
}

SkinManager& GameContext::skins() {
  if (SkinManager* live = skins_.get()) return *live;
  return StandIn(noSkins_);
}

Player* GameContext::player() {
  const GameManager* live = game_.get();
  if (!live || !live->levelManager || !live->levelManager->currentLevel) return nullptr;
  return live->levelManager->currentLevel->player.get();
}

bool GameContext::InPlay() {
  const GameManager* live = game_.get();
  return live && live->gameState == GameState::Play;
}

AdsManager* GameContext::ads() {
  const BVManager* live = publisher_.get();
  return live ? live->adsManager.get() : nullptr;
}

}  // namespace game
