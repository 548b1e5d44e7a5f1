#pragma once
// The home screen every scene starts with: play, shop (after an optional interstitial) and the
// publisher's settings.

#include <functional>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class HomePanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> button;
  sky::Ref<sky::GameObject> levelBar;
  sky::Ref<sky::GameObject> notification;
  sky::Ref<sky::GameObject> shopButton;
  // Holds ContinueAfterAd while the screen is shown; handed to the ads manager.
  std::function<void()> CallbackHandler;

  static void Describe(sky::FieldSet<HomePanel>& f);

  // Play button: fade out, state Play now, home hidden and HUD shown after 1 s.
  void Play();
  // Shop button: an interstitial first while the network is reachable.
  void OpenShop();
  // After the interstitial: home hidden, shop shown.
  void ContinueAfterAd();
  // Settings button: the publisher's settings screen.
  void OpenSettings();
  // Shows `object` after `time` seconds.
  void WaitAndEnable(float time, sky::GameObject* object);
  sky::Sequence WaitAndEnableSequence(float time, sky::Ref<sky::GameObject> object);

  // Callback, delayed play button, stage bar, shop button and coin badge.
  void OnEnable() override;
  // Drops the callback.
  void OnDisable() override;
};

}  // namespace game
