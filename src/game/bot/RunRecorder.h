#pragma once
// Watches level attempts from the outside, as a tester with a stopwatch would: each scene load of
// the game starts an attempt, the first frame in `Completed` or `GameOver` gives its result. The
// attempt is reported once its end screens have moved on (the next scene load), so the record
// holds what was banked: the saved coin total and the owned skins. An attempt that goes on too
// long ends as "timeout" and the level is reloaded. After the asked-for number of attempts the
// scene is asked to quit, again only once the last end screens are through, so a later run
// continues from everything the last level paid. A run in which no attempt starts for a while
// (the game stuck on one screen) ends with an error instead of idling to the frame limit. Runs
// as a scene system across reloads.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace game {

struct AttemptRecord {
  int level = 0;             // the level number shown to the player ("Level")
  std::string templateName;  // the level template's root object
  std::string type;          // LevelType name
  std::string result;        // "completed", "gameover" or "timeout"
  int frames = 0;            // frames from the scene load to the result
  int coins = 0;             // the level's coins when it ended
  int total = 0;             // the saved coin total after the end screens ("Coin")
  int skins = 0;             // gun skins owned after the end screens
  // The level's enemies by EnemyType value, counted on the platforms when play begins.
  std::array<int, 6> enemies{};
  bool enemiesCounted = false;
  // With the framing probe: share of fight frames with everything in view, smallest enemy
  // height on screen (shares of the screen height); framingFrames is 0 without the probe.
  int framingFrames = 0;
  double framed = 1.0;
  float minEnemyHeight = 1.0f;
  int gun = -1;    // the gun model the player showed when the level ended (-1: none)
  int theme = -1;  // the interface theme in use then (-1: no themes)
  std::vector<std::string> platforms;  // PlatformType names of the level's chain, in order
  std::string chain;                   // the level's platform templates in chain order, "a+b+c"
  int environment = 0;                 // the environment the level was played in
  // With the bot: the longest run of play frames with its finger up (-1: no bot).
  int stillFrames = -1;
};

// {"level":3,"template":"level_03","type":"Normal","result":"completed","frames":1460,"coins":25,
//  "total":75,"skins":1,"enemies":{"Normal":4,"Gun":1},"gun":0,"theme":0,
//  "platforms":["Normal","Normal","Finish"],"chain":"platform_meadow+platform_round+platform_finish",
//  "environment":0,"still":2.4}; "still" (seconds) when asked for, with the bot; with the framing
//  probe also
//  "framing":{"frames":1200,"framed":0.981,"minEnemyHeight":0.074}
std::string ToJsonLine(const AttemptRecord& record);

struct RunRecorderSetup {
  int attempts = 1;  // quit after this many; 0 or less: never quit
  // Game seconds an attempt may take before it is called a timeout.
  float attemptLimitSeconds = 180.0f;
  // Game seconds the end screens may take to reload the scene before the recorder reloads it
  // (game time stands still under an ad, so only the screens' own steps count).
  float reloadGraceSeconds = 40.0f;
  std::function<void(const AttemptRecord&)> onAttempt;
  // While this answers true no attempt is timed (a touch storm has the screen); the first scene
  // load after it starts the first attempt.
  std::function<bool()> paused;
  // Attempts record the bot's longest still stretch (a replay has no bot, so it is asked for).
  bool still = false;
  // Real seconds (game time may stand still under an ad) the run may wait for an attempt to
  // start before it is called stuck: an error line, and the scene is asked to quit.
  float stallSeconds = 120.0f;
};

class RunRecorder : public sky::SceneSystem {
 public:
  explicit RunRecorder(sky::Scene& scene, RunRecorderSetup setup);

  void OnAfterUpdate() override;
  void OnSceneLoaded() override;

  int finished() const { return finished_; }
  // No attempt started within stallSeconds: the run ended without doing what it was asked.
  bool stalled() const { return stalled_; }

 private:
  void Begin();
  void Finish(const char* result);
  // Reports the ended attempt with what the end screens banked; quits after the last one.
  void Report();
  // Counts the enemies on the level's platforms by type, once per attempt.
  void CountEnemies();
  // Between attempts (before the first, after a storm, after a report): gives up once no attempt
  // has started for stallSeconds.
  void WatchForStall();

  sky::Scene& scene_;
  RunRecorderSetup setup_;
  AttemptRecord current_;
  bool running_ = false;  // an attempt is being timed
  bool ended_ = false;    // its result is in; waiting for the reload
  double startTime_ = 0.0;
  double endTime_ = 0.0;
  int finished_ = 0;
  double idleSince_ = 0.0;  // unscaled time the recorder began waiting for an attempt
  bool stalled_ = false;
};

}  // namespace game
