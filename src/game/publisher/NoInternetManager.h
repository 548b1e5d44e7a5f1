#pragma once
// The offline guard: a full-screen canvas telling the player there is no network, shown while
// the network is unreachable and ads are on. Its button ("Close") lets the player go on without
// ads; the canvas comes back only when the network state changes again.

#include "engine/assets/Fields.h"
#include "engine/scene/Ref.h"
#include "game/publisher/BaseManager.h"

namespace game {

class NoInternetManager : public BaseManager {
 public:
  sky::Ref<sky::GameObject> canvas;

  static void Describe(sky::FieldSet<NoInternetManager>& f);

  // Shows the canvas when the network is unreachable and ads are shown, hides it otherwise.
  void CheckInternet();
  // Hides the canvas (its button).
  void Close();
  bool IsShown() const;

  void Awake() override;
};

}  // namespace game
