#pragma once
// The autoplay bot: plays the game the way a person does, from what is on the screen. It finds
// things by projecting their world positions through the main camera and reads the screens'
// button rectangles; it acts only by injected touches (sky::Input::InjectTouch). Runs as a scene
// system, so it survives every level reload; it decides after each frame's updates and its touches
// land at the start of the next frame.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "game/bot/BotDoorCatTower.h"
#include "game/bot/BotDuel.h"
#include "game/bot/BotEncounters.h"
#include "game/bot/BotRescue.h"
#include "game/bot/BotShop.h"
#include "game/bot/Newcomer.h"

namespace sky {
class UIButton;
}

namespace game {

class EnemyController;
class Item;
class RagdollController;
class RopeGrab;
class RopeWrapper;

enum class BotMode {
  Play,  // taps through the screens and fights every encounter
  Idle,  // taps through the screens but never touches the world: the enemies must win
  // Plays as a person new to the game: reaction times, aim errors, a finger's speed, flicked
  // throws, and only the mechanics the screen has taught it (AutoPlayerSetup::newcomer).
  Newcomer,
};

struct AutoPlayerSetup {
  BotMode mode = BotMode::Play;
  // Frames the bot waits on a screen before pressing its button, as a person reads it first.
  int readFrames = 20;
  // Frames the player must stand still before the bot aims at anything.
  int settleFrames = 6;
  // Frames a grab may wait for the band to complete before the bot lets go and tries again.
  int wrapTimeoutFrames = 90;
  // Frames after which a grab whose band has not even appeared is given up: the touch was refused
  // (the thing was not yet in play), as a person sees no rope going out.
  int bandShowFrames = 12;
  // Logs every decision (taps, grabs, wraps, throws): for finding out why a level is not cleared.
  bool trace = false;
  // The newcomer's limits (BotMode::Newcomer only).
  NewcomerLimits newcomer;
  // While this answers true another touch source has the screen and the bot does nothing.
  std::function<bool()> paused;
};

class AutoPlayer : public sky::SceneSystem {
 public:
  explicit AutoPlayer(AutoPlayerSetup setup = {});

  // Adds the bot to `scene`, or returns the one already there (the setup is then kept).
  static AutoPlayer& Of(sky::Scene& scene, AutoPlayerSetup setup = {});

  void OnAfterUpdate() override;
  void OnSceneLoaded() override;

  BotMode mode() const { return setup_.mode; }
  // Touches this bot has started since it was added, for tests and the run summary.
  int grabs() const { return grabs_; }
  // Times the finger has gone down (taps, grabs, rescues, duels), for tests.
  int touchDowns() const { return touchDowns_; }
  // The longest run of play frames on this level with the finger up and nothing to touch on
  // screen (no enemy or item a touch would take, no encounter island in play): still views,
  // walks with the next island's enemies out of view, the wait for the end screen.
  int longestStillFrames() const { return std::max(longestStill_, stillFrames_); }

 private:
  // React: the newcomer has chosen a target and reacts before its finger goes down.
  enum class Phase { Scan, React, Hold, Drag, Let, Rest };
  // Tap: caught and let go at once (boss items); Encounter: wrapped and let go in place (the
  // boss, bonus prizes, chests); Puzzle: a door key, a tower or the cat.
  enum class TargetKind { Ragdoll, Animated, Item, Tap, Encounter, Puzzle };

  bool AdUp();
  void Screens();
  void Fight();
  bool PickTarget();
  // A boss item flying at the player preempts whatever the finger does; true when it took over.
  bool CatchIncoming();
  // Boss fight, bonus prizes and chests, when no enemy is in reach.
  bool PickEncounter();
  // The finger goes down on the target at `point`: at once for the play bot; the newcomer only
  // on a mechanic it knows, after its reaction (false: it leaves the target alone).
  bool Touch(glm::vec2 point, Mechanic mechanic);
  void React();
  // Where the target is on screen now, for a touch after a reaction; `fallback` when unseen.
  glm::vec2 TargetPoint(glm::vec2 fallback) const;
  bool IsNewcomer() const { return setup_.mode == BotMode::Newcomer; }
  // A hook, pole or hanging hostage task, when the finger may start it (the newcomer: once it
  // knows the island's mechanic and has stood still for its reaction).
  bool BeginRescue();
  // Whether the screen shows anything a touch would take now: for the still-stretch figure.
  bool SomethingToTouch();
  // Frames the drag to dragTo_ takes: the newcomer's finger has a top speed.
  int DragFrames() const;
  void Hold();
  void Drag();
  void Release(int restFrames);

  bool PlayerSettled();
  bool OnScreen(const glm::vec3& screen) const;
  // What a touch on the screen point of `world` would land on (null when out of view or under a
  // screen element); `point` gets the screen point.
  sky::GameObject* TouchPoint(const glm::vec3& world, glm::vec2* point) const;
  bool TargetAlive() const;
  bool TargetWrapped() const;
  // The target's name for the decision log, "?" when it is gone; a view, never a copy.
  std::string_view TargetName() const;
  // How far the target's body lies right (+) or left (-) of its island's middle, in metres.
  float SideOnIsland() const;
  // Where the target's body is: a ragdoll's spine, else the target's root.
  glm::vec3 BodyPosition() const;

  void Trace(std::string_view line) const;
  // Builds the line only when tracing: a bot frame allocates nothing otherwise.
  template <class... Parts>
  void TraceParts(const Parts&... parts) const {
    if (setup_.trace) Trace(sky::Str(parts...));
  }
  void Down(glm::vec2 p);
  void Move(glm::vec2 p);
  void Up();

  AutoPlayerSetup setup_;
  Phase phase_ = Phase::Scan;
  int phaseFrames_ = 0;
  int screenFrames_ = 0;
  int settledFrames_ = 0;
  int grabs_ = 0;
  int touchDowns_ = 0;
  int frame_ = 0;         // frames seen since the bot joined the scene
  int stillFrames_ = 0;   // play frames in a row with the finger up and nothing to touch
  int longestStill_ = 0;  // the longest such run on this level
  bool touching_ = false;
  glm::vec2 finger_{0.0f};
  glm::vec2 dragFrom_{0.0f};
  glm::vec2 dragTo_{0.0f};
  int dragFrames_ = 0;
  int holdFrames_ = 0;
  glm::vec3 lastPlayerPosition_{0.0f};
  bool havePlayerPosition_ = false;
  bool multiplyTried_ = false;  // the multiply button was pressed on this level's screen
  TargetKind kind_ = TargetKind::Ragdoll;
  sky::Ref<sky::GameObject> target_;  // the enemy root or the item
  sky::Ref<RopeWrapper> wrapper_;     // the band the bot watches for the full wrap
  uint32_t throwCount_ = 0;
  // The last ragdoll thrown, where its body was then and the way it went.
  sky::Ref<sky::GameObject> lastThrown_;
  glm::vec3 lastThrownFrom_{0.0f};
  float lastThrowSign_ = 1.0f;
  BotDuel duel_;  // the grappling-gun duel's tactics
  BotDuelSetup duelSetup_;
  Newcomer newcomer_;                    // the person's limits (BotMode::Newcomer)
  Mechanic mechanic_ = Mechanic::Enemy;  // what the target in hand needs
  glm::vec2 reactPoint_{0.0f};           // where the chosen target was seen
  bool reacting_ = false;                // the last Touch chose a target but did not touch it yet
  BotHands Hands();
  BotShop shop_;  // visits to the gun shop from the home screen
  bot::EncounterMemory encounters_;
  BotRescue rescue_;         // hooks, poles and hanging hostages
  BotDoorCatTower puzzles_;  // door keys, towers and cats come before the enemies
  EncounterPick puzzle_;     // the key, tower or cat held now
  // Candidate lists of every scan, kept for their capacity: the bot's frames allocate nothing.
  // Whatever can be roped is found through its grab (grabScan_), then sorted by kind.
  std::vector<RopeGrab*> grabScan_;
  std::vector<RagdollController*> ragdollScan_;
  std::vector<EnemyController*> enemyScan_;
  std::vector<Item*> itemScan_;
  std::vector<sky::UIButton*> buttonScan_;  // the screens' buttons, between levels
  bot::EncounterScans encounterScans_;      // the boss, bonus and chest picks
};

}  // namespace game
