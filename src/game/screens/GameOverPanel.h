#pragma once
// The game-over screen: reports the lost level and offers a replay after an optional
// interstitial.

#include <functional>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class GameOverPanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> replayButton;
  sky::Ref<sky::GameObject> title;
  // Holds _CallbackHandler while the screen is shown; handed to the ads manager.
  std::function<void()> CallbackHandler;

  static void Describe(sky::FieldSet<GameOverPanel>& f);

  // Replay button: an interstitial first while the network is reachable.
  void Replay();
  // After the interstitial: the scene reloads.
  void _CallbackHandler();
  // Shows `object` after `time` seconds.
  void WaitAndEnable(float time, sky::GameObject* object);
  sky::Sequence _WaitAndEnable(float time, sky::Ref<sky::GameObject> object);

  // Callback, delayed title and replay button, lost level reported.
  void OnEnable() override;
  // Drops the callback.
  void OnDisable() override;
};

}  // namespace game
