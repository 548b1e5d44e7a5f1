#pragma once
// Watches connectivity once a second and shows the no-connection overlay while it is lost; the
// registered watcher survives scene loads (with its root object, so it sits on a root of its own)
// and answers the reward screens through GameContext::Of(scene).network().

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class Scene;
}

namespace game {

class NetworkManager : public sky::Component {
 public:
  // True when the network is reachable (carrier data or a local network).
  bool CheckInternetConnection() const;
  // The same answer without a watcher (screens asking before an interstitial). One service query.
  static bool Reachable();
  // Whether the no-connection strip belongs on screen in `scene`: offline, and the publisher's own
  // offline notice is not up.
  static bool ShowsStrip(sky::Scene& scene);
  // Shows or hides the strip of `scene` now (the publisher's notice opening or closing).
  static void Refresh(sky::Scene& scene);
  // Starts the once-a-second overlay check.
  void WatchNetwork();
  sky::Sequence WatchNetworkSequence();

  // Registers the first watcher with the scene's context, keeps it across loads and starts the
  // watch.
  void Start() override;

 private:
  friend class GameContext;
  bool standIn_ = false;  // the context's watcher for a scene without one; never started
};

}  // namespace game
