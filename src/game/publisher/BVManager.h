#pragma once
// The publisher layer's central manager: the way to its ads, settings, consent, analytics,
// attribution and offline managers (each registers here on creation), the level reports, and
// the network watch that keeps the offline guard up to date. The reports return at once; the game
// relies on no result of them. Reached through GameContext::Of(scene).publisher() (its ads manager
// through GameContext::ads()). The registered instance and its object survive scene loads, so it
// sits on a root object of its own; the copy a reloaded scene brings destroys itself at once, so
// exactly one publisher object exists.

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/publisher/AnalyticsManager.h"

namespace game {

class AdsManager;
class BaseManager;
class GdprManager;
class MmpManager;
class NoInternetManager;
class SettingManager;

class BVManager : public sky::Component {
 public:
  // Before the managers on the same object, so they find it settled.
  static constexpr int kExecutionOrder = -900;

  sky::Ref<AdsManager> adsManager;
  sky::Ref<SettingManager> settingManager;
  sky::Ref<NoInternetManager> noInternetManager;
  sky::Ref<GdprManager> gdprManager;
  AnalyticsManager analyticsManager;
  sky::Ref<MmpManager> mmpManager;

  // A manager of the layer announces itself (BaseManager on creation).
  void Register(BaseManager& manager);
  // This is a reloaded scene's copy that is going away.
  bool IsDuplicate() const { return duplicate_; }

  // A level attempt starts (the HUD is shown): a fresh analytics session.
  void OnGameStarted(int level);
  // A level attempt ends, won or lost: the session is reported.
  void OnGameFinished(bool levelComplete, int score);

  // The player's A/B-testing sample text.
  std::string GetABSample() const;

  // Re-evaluates the offline guard.
  void CheckInternet();
  // Once a second of real time: a change of reachability re-evaluates the offline guard.
  void WatchNetwork();
  sky::Sequence WatchNetworkSequence();

  // Registers the first instance with the scene's context and keeps it across loads; a later one
  // destroys its object.
  void Awake() override;
  // Checks the network once and starts the watch.
  void Start() override;

 private:
  friend class GameContext;
  bool duplicate_ = false;
  bool standIn_ = false;  // the context's empty publisher layer: reports go nowhere
  std::optional<bool> lastReachable_;
};

}  // namespace game
