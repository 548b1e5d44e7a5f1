#pragma once
// The game state every touch handler consults and the sibling managers on the game manager
// object; reached through GameContext::Of(scene).game(). Lives as long as the scene.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameState.h"

namespace game {

class PanelManager;
class LevelManager;
class CoinManager;
class TapticManager;
class FileManager;
class EnvironmentManager;
class EventManager;
class Review;

class GameManager : public sky::Component {
 public:
  // Its creation step must run before every other component's, which reach it through the
  // scene's GameContext.
  static constexpr int kExecutionOrder = -1000;

  GameState gameState = GameState::Start;
  sky::Ref<PanelManager> panelManager;
  sky::Ref<LevelManager> levelManager;
  sky::Ref<CoinManager> coinManager;
  sky::Ref<TapticManager> tapticManager;
  sky::Ref<FileManager> fileManager;
  sky::Ref<EnvironmentManager> environmentManager;
  sky::Ref<EventManager> eventManager;
  sky::Ref<Review> review;

  // False for a sibling of a second game manager, which removes its object on creation: the
  // sibling's own creation step must then do nothing (no second level, no second prompt).
  static bool IsRegistered(const sky::Component& sibling);
  // True when the stored state equals `state`.
  bool CheckState(GameState state) const;
  // Stores `state`; `Replay` reloads the scene instead and stores nothing. Nothing on the
  // context's stand-in.
  void SetState(GameState state);
  // Reloads the active scene by name; everything is rebuilt from the preferences.
  void Replay();

  // Frame rate, single touch, registration with the scene's context and sibling lookup.
  void Awake() override;
  // Shows the home screen on the next frame.
  void Start() override;
  // Polls the space key, which reloads the scene at any time.
  void Update() override;

 private:
  friend class GameContext;
  bool standIn_ = false;
};

}  // namespace game
