#pragma once
// The game-over screen: names why the level was lost, reports it and offers a replay after an
// optional interstitial.

#include <functional>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/screens/GameOverCause.h"

namespace game {

class GameOverPanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> replayButton;
  sky::Ref<sky::GameObject> title;
  sky::Ref<sky::GameObject> cause;  // a UIText object under the title: why the level was lost
  GameOverCause lossCause = GameOverCause::None;
  // Holds ContinueAfterAd while the screen is shown; handed to the ads manager.
  std::function<void()> CallbackHandler;

  static void Describe(sky::FieldSet<GameOverPanel>& f);
  // Records why the level is lost on the current game's screen; the first cause reported counts
  // (a second blow on the way to the screen changes nothing).
  static void Report(GameOverCause why);

  // Replay button: an interstitial first while the network is reachable.
  void Replay();
  // After the interstitial: the scene reloads.
  void ContinueAfterAd();
  // Shows `object` after `time` seconds.
  void WaitAndEnable(float time, sky::GameObject* object);
  sky::Sequence WaitAndEnableSequence(float time, sky::Ref<sky::GameObject> object);

  // Callback, delayed title and cause line, replay button, lost level reported.
  void OnEnable() override;
  // Drops the callback.
  void OnDisable() override;
};

}  // namespace game
