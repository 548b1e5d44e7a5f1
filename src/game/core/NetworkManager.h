#pragma once
// Watches connectivity once a second and shows the no-connection overlay while it is lost; the
// registered watcher survives scene loads (with its root object, so it sits on a root of its own)
// and answers the reward screens.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class NetworkManager : public sky::Component {
 public:
  static sky::Ref<NetworkManager> Instance;

  // True when the network is reachable (carrier data or a local network).
  bool CheckInternetConnection() const;
  // The same answer without a watcher (screens asking before an interstitial). One service query.
  static bool Reachable();
  // Whether the no-connection strip belongs on screen: offline, and the publisher's own offline
  // notice is not up.
  static bool ShowsStrip();
  // Shows or hides the strip now (the publisher's notice opening or closing).
  static void Refresh();
  // Starts the once-a-second overlay check.
  void WatchNetwork();
  sky::Sequence _WatchNetwork();

  // Registers the first watcher, keeps it across loads and starts the watch.
  void Start() override;
};

}  // namespace game
