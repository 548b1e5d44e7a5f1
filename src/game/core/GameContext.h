#pragma once
// The game's managers of one scene, reached the engine's way: GameContext::Of(scene), or from a
// component through its object's scene. Each manager registers itself here on creation (the first
// one of its kind wins; a reloaded scene's copy removes itself) and drops out when destroyed, so a
// manager kept across loads stays registered and the game manager is re-registered by the new
// scene's copy. Lives beside the scene, across loads, as the engine's systems do.
//
// Every accessor returns a reference. Where the scene has no such manager a stand-in answers,
// made on first need and owned by the context:
// - game(): a game manager that never plays (state Start, no siblings); setting its state or
//   asking it to replay does nothing.
// - sound(): a silent sound: no clips, plays, stops and ducks nothing; the player's sound setting
//   still reads (SoundOn) and flips (ToggleSound), for the next sound manager to apply.
// - haptics(): the game manager's haptics, else one that never pulses.
// - publisher(): a publisher layer with no ads, settings or offline notice registered, whose
//   level reports go nowhere.
// - network(): a watcher that does not watch but answers reachability as one would.
// - skins(): an interface theme list with no themes (SelectedSkin is null, ChangeSkin refuses).
//
// Static helpers that are handed no scene (HintBoard::Of, GameOverPanel::Report, the bot's
// systems, ...) ask the context of sky::Scene::Current(), the scene the game runs.

#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace sky {
class Component;
}

namespace game {

class AdsManager;
class BVManager;
class GameManager;
class NetworkManager;
class Player;
class SkinManager;
class SoundManager;
class TapticManager;

class GameContext : public sky::SceneSystem {
 public:
  static GameContext& Of(sky::Scene& scene);
  // The context of the scene `component`'s object is in. Never asked by a stand-in (which is on
  // no object).
  static GameContext& Of(const sky::Component& component);

  GameContext();
  ~GameContext() override;

  GameManager& game();
  SoundManager& sound();
  TapticManager& haptics();
  BVManager& publisher();
  NetworkManager& network();
  SkinManager& skins();

  // The registered manager of each kind, or null: for the managers' own registration, which must
  // tell a first instance from a copy, and for the few that must tell a missing manager from a
  // stand-in (the bot's recorder between a reload and the new game manager's creation).
  GameManager* registeredGame() const;
  SoundManager* registeredSound() const;
  BVManager* registeredPublisher() const;
  NetworkManager* registeredNetwork() const;
  SkinManager* registeredSkins() const;

  void Register(GameManager& manager);
  void Register(SoundManager& manager);
  void Register(BVManager& manager);
  void Register(NetworkManager& manager);
  void Register(SkinManager& manager);

  // The player of the level being played; null before the level is spawned or without one.
  Player* player();
  // True while the game state is Play: what every touch and attack checks before it acts.
  bool InPlay();
  // The publisher's ads manager; null when no publisher layer registered one (callers decide what
  // an unavailable ad means for them, so there is no stand-in).
  AdsManager* ads();

 private:
  // The stand-in in `slot`, made (and marked as one) on first need.
  template <class T>
  static T& StandIn(std::unique_ptr<T>& slot);

  sky::Ref<GameManager> game_;
  sky::Ref<SoundManager> sound_;
  sky::Ref<BVManager> publisher_;
  sky::Ref<NetworkManager> network_;
  sky::Ref<SkinManager> skins_;

  // Stand-ins, on no object; made on first need only, so a scene with all its managers makes none
  // (and no object ids move).
  std::unique_ptr<GameManager> idleGame_;
  std::unique_ptr<SoundManager> silentSound_;
  std::unique_ptr<TapticManager> stillHaptics_;
  std::unique_ptr<BVManager> emptyPublisher_;
  std::unique_ptr<NetworkManager> idleNetwork_;
  std::unique_ptr<SkinManager> noSkins_;
};

}  // namespace game
